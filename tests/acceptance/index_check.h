// Every tag of every index file of a data folder, checked three ways: the keys computed from the
// DBF rows by the tag's own key and FOR expressions, the engine's walk of the tag, and the listing
// of an independent reader (Perl's XBase, through the engine's interop scripts); and every leaf
// page has the entry width other xBase runtimes give it. Failures are reported with the file and
// tag; the return value is how many tags were compared.
#pragma once

#include <QString>

namespace acceptance {

// True when perl with the XBase module is here.
bool independentReaderAvailable();

// Checks every *.CDX file of folder; nonEmpty counts the tags that hold at least one key.
int checkEveryTag(const QString &folder, int *nonEmpty = nullptr);

} // namespace acceptance
