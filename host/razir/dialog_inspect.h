// What a report's dialog holds, read by opening it with no user: its controls in order (name,
// kind, caption, state, the items of lists, the value) and the help addresses its F1 asks for.
// Serves `razir report ENTRADA --controles`, `razir ayuda` and the help pages' test.
// Not here: playing steps on a dialog (report_runner.h).
#pragma once

#include <string>
#include <vector>

#include "platform/2_vcl/driver.h"

namespace razir {

struct ControlDescription {
    std::string name;
    std::string kind;     // in Spanish: "edición", "lista", "casilla", "botón"...
    std::string caption;  // its own, or the label that names it (the label's accelerator)
    std::string value;
    bool enabled = true, readOnly = false;
    std::vector<std::string> items;  // of a list, the first ones
    int moreItems = 0;               // items left out after those
    int helpContext = 0;
};

struct DialogDescription {
    std::string name, caption;
    std::vector<ControlDescription> controls;
    // What F1 asks for on the form and on each control, first seen first, under full access
    // and without it ("<folder>Razir.chm::/55.htm").
    std::vector<std::string> helpAddresses;
    std::vector<vcl::MessageRecord> messages;  // shown before the dialog (a refusal)
    bool shown = false;                        // false: the entry showed no dialog
};

// Opens the entry's dialog for the store `p1`, `p2` as the menus do, describes it and closes it.
// Throws std::runtime_error when the library or the entry point cannot be found.
DialogDescription DescribeDialog(const std::string& entry, const std::string& p1, const std::string& p2);

// The description as `razir report --controles` prints it: one line per control.
std::string DialogText(const DialogDescription& d);

}  // namespace razir
