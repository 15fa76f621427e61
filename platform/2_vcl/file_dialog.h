// The open-file dialog (TOpenDialog): a component whose Execute shows a small modal form of
// the model, with the matching files of a folder to pick from and a name to type, so every
// driver plays it as any other form (the script by name, the desktop as a window).
// Not here: reading or checking the chosen file (its caller).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/2_vcl/component.h"

namespace vcl {

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // "Archivos QR2|*.QR2": description and patterns ("*.ext" or "*", ";" between several)
    // in pairs, "|" between all of them. Extensions match ignoring case.
    std::string Filter;
    std::string InitialDir;  // "" : the folder of FileName, else the working folder
    std::string FileName;    // the file chosen (in: the one proposed)
    std::string Title;       // "" : "Abrir"

    // Shows the form; true, with FileName the chosen file's path (a name typed without a
    // folder is taken in the folder listed), when the user opens a file.
    bool Execute();

    // The files of `folder` that `filter` lets through, by name, sorted.
    static std::vector<std::string> Matching(const std::string& folder, const std::string& filter);
};

}  // namespace vcl
