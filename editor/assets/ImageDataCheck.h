#pragma once

#include <cstddef>

// Whether image bytes may be handed to the framework's decoders. Its PNG and JPEG readers, built
// against the system's libpng and libjpeg, return from the libraries' fatal-error callbacks, which
// those libraries do not allow: a corrupt file then crashes the process. So bytes that the
// framework would read as PNG or JPEG are first decoded here, with the libraries' errors handled
// properly, and are accepted only when that succeeds and the picture is of a sane size. Other
// bytes are left to the framework as they are.
bool isSafeToDecodeImage (const void* data, size_t size);
