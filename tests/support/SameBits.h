// Bit-for-bit comparison of extended reals.
#pragma once

namespace beugung::testsupport {

// True when a and b hold the same value bits: the ten bytes of the x87
// format (the rest of a 16-byte long double is padding with no defined
// content), or all bytes where long double is another format. Unlike ==, this
// tells -0 from +0 and a NaN equals itself.
bool SameBits(long double a, long double b);

}  // namespace beugung::testsupport
