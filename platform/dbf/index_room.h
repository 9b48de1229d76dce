// The room an index takes on the disk once Engine::createIndex has built it over a table's rows:
// a bound that no build of that many rows writes past, whatever their keys. Each tag is counted
// as the bulk build packs it (docs/file-formats.md, "CDX index files") with keys that share no
// beginning and end in no pad, so that every entry stores its whole key, in leaves as wide as the
// last row's number needs, and the interior levels over them; then the file header, the tag
// directory and each tag's header. A FOR condition only leaves rows out, so it is not counted.
//   indexBytesBound  bytes of the file, before any rounding to the disk's blocks; 0 without tags.
//                    Throws dbf::Error when a tag's expression does not fit the fields.
#pragma once

#include "platform/dbf/field.h"

#include <cstdint>
#include <vector>

namespace dbf {

class Engine;

uint64_t indexBytesBound(const Engine &engine, const std::vector<FieldSpec> &fields, const std::vector<TagSpec> &tags,
                         uint64_t rows);

} // namespace dbf
