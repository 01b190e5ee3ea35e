// Linked into a second build of kelvane for the end-to-end tests: prints
// on stdout every window as it appears (title, size, labels, list lines),
// so that the scripts can read message boxes and the "Messages" window.
// kelvane itself writes nothing on stdout.

#include "gui_probe.h"

namespace {

struct probe_installer {
    probe_installer() { probe_install(); }
} installer;

}  // namespace
