#include "platform/kit/seam.h"

namespace kit {

namespace {
Seam *installed = nullptr;
}

Seam *seam() { return installed; }

void installSeam(Seam *s) { installed = s; }

} // namespace kit
