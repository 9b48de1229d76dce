#!/usr/bin/perl
# Prints the entries of one tag of a .cdx file as another reader (the XBase module) sees them:
# one line per entry, "key<TAB>recno", in the order that reader returns them.
#   cdx_keys.pl FILE.cdx            lists the tag names
#   cdx_keys.pl FILE.cdx TAG [char|num|date]
# Character keys are printed as hex bytes, so that blanks and odd bytes survive. Date keys are the
# same sortable doubles as numbers and print as Julian day numbers (the module's own date type
# does not load CDX tags).
use strict;
use warnings;
use XBase::Index;

my ($file, $tag, $type) = @ARGV;
die "usage: $0 FILE.cdx [TAG [char|num|date]]\n" unless defined $file;

my %opts;
$opts{tag} = $tag if defined $tag;
$type = 'char' unless defined $type;
$opts{type} = { char => 'C', num => 'N', date => 'N' }->{$type} or die "unknown type $type\n";

my $index = XBase::Index->new($file, %opts) or die XBase::Index->errstr, "\n";
unless (defined $tag) {
    print "$_\n" for $index->tags;
    exit 0;
}
$index->prepare_select or die $index->errstr, "\n";
while (my ($key, $recno) = $index->fetch) {
    if ($type eq 'char') {
        print unpack('H*', $key), "\t$recno\n";
    } else {
        print "$key\t$recno\n";
    }
}
die $index->errstr, "\n" if $index->errstr;
