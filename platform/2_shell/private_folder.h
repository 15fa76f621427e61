// The process's own folder for its temporary files, and the removal of what dead processes
// left. The folder is made with mkdtemp under the temporary folder ("razir-<pid>-XXXXXX",
// mode 0700) on first use and removed at exit; files in it are created exclusively, never
// through a link, mode 0600, so no other user can read them, plant a link at their names or
// share them with this run (two verifications at once each have their own results table).
// Not here: files the user names (the output of a report: atomic_file.h).
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The folder, with a trailing "/"; made on the first call. Throws std::runtime_error in
// Spanish when it cannot be made. A forked child shares its parent's folder and leaves its
// removal to the parent.
const std::string& CarpetaPrivada();

// CarpetaPrivada() + nombre: a name for a file of this run ("VLMVERIF.DB").
std::string RutaPrivada(std::string_view nombre);

// Creates `ruta` for writing: O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600. A file or a link
// already at the name is an error (EEXIST), never opened. Returns the descriptor, or -1 with
// errno set.
int CreaArchivoPrivado(const std::string& ruta);

// The same, on a new name made from `prefijo` and `sufijo` in the private folder (mkstemps):
// for files a run makes several of (the PDFs of its pages, print files). Returns the
// descriptor and sets `ruta`; throws std::runtime_error in Spanish on failure.
int CreaArchivoTemporal(std::string_view prefijo, std::string_view sufijo, std::string& ruta);

// Whether a process with this id runs on this machine (kill(pid, 0) does not say ESRCH).
bool ProcesoVivo(long pid);

// Removes what processes that no longer run left in the temporary folder: their private
// folders, and the files older versions left there under names that carry the process id
// (the PDF of a report "RTiendas-<pid>.pdf", a print file "razir-print-<pid>-<n>.pdf", a note
// format "razir_Ticket40_<pid>", a preview folder "razir-preview-<pid>"). Only entries of this
// user, whose process is gone, and never through a link. Returns how many were removed.
int LimpiaRestosTemporales();

// Removes what dead processes left in a data folder: the temporary file of a file being
// replaced (".NAME.<pid>.<n>.tmp", atomic_file.h) and of a table being rewritten
// ("NAME.<pid>.vlmnuevo", or "NAME.vlmnuevo" of earlier versions). A data folder may be shared
// by the stations of a store, whose process ids this machine cannot see: a file is removed
// only when no process of this machine has its id and it has not changed for
// kMinutosSinCambio minutes (a live writer keeps writing its file; these files take seconds).
// Regular files of this user only, never through a link. Returns how many were removed.
inline constexpr int kMinutosSinCambio = 10;
int LimpiaRestosDeDatos(const std::string& carpeta);

}  // namespace shell
