#!/usr/bin/perl
# Prints a DBF file's structure and rows as an independent reader (XBase) sees them:
#   fields: NAME:TYPE:LENGTH:DECIMALS ...
#   <recno>|<deleted 0/1>|<value>|<value>...
# Character values lose their trailing blanks, numbers are printed with the field's decimals,
# dates as yyyymmdd (empty when blank). Bytes are written as they are in the file.
use strict;
use warnings;
use XBase;

my $path = shift or die "usage: dbf_rows.pl FILE.DBF\n";
my $table = XBase->new($path) or die XBase->errstr;
binmode STDOUT;
my @names = $table->field_names;
my @types = $table->field_types;
my @lengths = $table->field_lengths;
my @decimals = $table->field_decimals;
print "fields:", join(" ", map { "$names[$_]:$types[$_]:$lengths[$_]:" . ($decimals[$_] // 0) } 0 .. $#names), "\n";
for my $n (0 .. $table->last_record) {
    my ($deleted, @values) = $table->get_record($n);
    die $table->errstr unless defined $deleted;
    my @out;
    for my $i (0 .. $#values) {
        my $v = $values[$i];
        if ($types[$i] eq 'N') {
            $v = defined $v ? sprintf("%.*f", $decimals[$i] // 0, $v) : "";
        } else {
            $v = "" unless defined $v;
            $v =~ s/ +$//;
        }
        push @out, $v;
    }
    print join("|", $n + 1, $deleted ? 1 : 0, @out), "\n";
}
