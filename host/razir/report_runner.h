// Runs one report entry point of libReportes.so as the host does, with the user played by a
// script (the command line's --set, --press and --answer steps) and the preview written where
// the caller asks. Used by `razir report` and by the demo.
// Not here: the installation (the caller opens it with velmor::OpenSession).
#pragma once

#include <string>
#include <vector>

#include "platform/2_vcl/driver.h"
#include "platform/2_vcl/script.h"

namespace razir {

struct ReportRun {
    std::string entry;          // exported name: "RTiendas"
    std::string p1, p2;         // store code and description, or the direct-mode pair
    bool direct = false;        // P3
    std::vector<vcl::Step> steps;
    std::string out;            // the preview (in direct mode, the print) to a file: OutExtensions()
    std::string printTo;        // print to this destination ("file:/path.pdf" or a CUPS name)
};

struct ReportOutcome {
    bool previewed = false;
    int pages = 0;
    std::vector<std::string> files;  // what the preview wrote
    std::vector<vcl::MessageRecord> messages;
    std::vector<std::string> failures;  // steps the script could not play
    bool badUsage = false;              // the first failure was a step on a read-only, disabled or hidden control
    bool dialogLeftOpen = false;        // the script ended with the dialog still open (some stay after printing)
    // Something was printed: a job queued or written to its file, or bytes sent to a ticket
    // printer. What the run did is judged by this and `previewed`, never by the dialog's state.
    bool printed = false;
};

// The extensions `out` may have: ".pdf", ".png" (one file per page), ".xlsx", ".csv", ".txt".
std::vector<std::string> OutExtensions();
bool WritesExtension(const std::string& path);

// Throws std::runtime_error when the library or the entry point cannot be found.
ReportOutcome RunReport(const ReportRun& run);

// Calls the entry point as the host's menu does (store arguments or none), with whatever
// driver is current. Throws std::runtime_error when it cannot be found.
void CallEntry(const std::string& entry, const std::string& p1, const std::string& p2, bool direct);

// The exported entry points the library has, in the order the host's menu lists them.
std::vector<std::string> ReportEntries();
// The entry a typed name stands for, matched ignoring case; "" when there is none.
std::string EntryNamed(const std::string& typed);
// "no existe el reporte \"X\"; ¿quiso decir A, B?" for a name EntryNamed did not find.
std::string UnknownEntryMessage(const std::string& typed);
// False for a report that has no preview (it prints at once), which the demo leaves out.
bool HasPreview(const std::string& entry);

}  // namespace razir
