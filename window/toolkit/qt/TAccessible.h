// Roles for screen readers. Qt sees our panels, pictures, drawing area,
// separators and the meter as plain widgets ("filler" to a screen reader);
// these interfaces give them their roles, and the meter its level as a value.
// The names and descriptions are set on the controls themselves.
#pragma once

namespace toolkit {

// Installs the interfaces; safe to call more than once.
void InstallAccessibility();

}  // namespace toolkit
