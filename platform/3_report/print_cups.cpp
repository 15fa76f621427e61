// CUPS through libcups: cupsGetDests to list and to find a printer with its state,
// cupsPrintFile to print. libcups answers without a scheduler by returning no
// destinations or a failed job, which we turn into PrintError.
#include "platform/3_report/printers.h"
#include "platform/2_shell/atomic_file.h"

#include <cups/cups.h>

#include <atomic>
#include <filesystem>

namespace report {

namespace {
std::atomic<int> enviados{0};
}  // namespace

int PrintsSent() { return enviados.load(); }

std::vector<Destination> ListDestinations() {
    std::vector<Destination> out;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests(&dests);
    for (int i = 0; i < n; ++i) {
        std::string name = dests[i].name ? dests[i].name : "";
        if (dests[i].instance) name += std::string("/") + dests[i].instance;
        out.push_back({name, dests[i].is_default != 0});
    }
    cupsFreeDests(n, dests);
    out.push_back({kFileDestination, out.empty()});
    return out;
}

std::string DefaultDestination() {
    std::string name;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests(&dests);
    for (int i = 0; i < n; ++i)
        if (dests[i].is_default && dests[i].name) {
            name = dests[i].name;
            if (dests[i].instance) name += std::string("/") + dests[i].instance;
        }
    cupsFreeDests(n, dests);
    return name;
}

int SendToPrinter(const PrintRequest& request) {
    if (request.copies < 1) throw PrintError("El número de copias debe ser al menos 1");
    if (request.destination == kFileDestination) {
        if (request.filePath.empty()) throw PrintError("Falta el nombre del archivo de impresión");
        // A print cut short leaves the previous file.
        try {
            shell::CopiaArchivoAtomico(request.pdfPath, request.filePath);
        } catch (const std::exception& e) {
            throw PrintError(e.what());
        }
        ++enviados;
        return 0;
    }
    if (request.destination.empty()) throw PrintError("Falta el nombre de la impresora");
    // The server's list, not a lookup by name: libcups would go browsing the network for a
    // name its server does not have.
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests(&dests);
    const bool noServer = n == 0 && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    struct Owned {
        int n;
        cups_dest_t* d;
        ~Owned() { cupsFreeDests(n, d); }
    } owned{n, dests};
    std::string printer = request.destination, instance;
    if (const auto slash = printer.find('/'); slash != std::string::npos) {
        instance = printer.substr(slash + 1);
        printer.resize(slash);
    }
    cups_dest_t* dest = cupsGetDest(printer.c_str(), instance.empty() ? nullptr : instance.c_str(), n, dests);
    if (!dest) {
        if (noServer)
            throw PrintError("No hay servicio de impresión disponible: no se encontró la impresora \"" +
                             request.destination + "\"");
        throw PrintError("La impresora \"" + request.destination + "\" no existe");
    }
    // A stopped queue would keep the job until someone starts it again: the user is told now.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && std::string(state) == std::to_string(IPP_PSTATE_STOPPED))
        throw PrintError("La impresora \"" + request.destination + "\" está detenida: no se le envió nada");
    int numOptions = 0;
    cups_option_t* options = nullptr;
    for (int i = 0; i < dest->num_options; ++i)
        numOptions = cupsAddOption(dest->options[i].name, dest->options[i].value, numOptions, &options);
    numOptions = cupsAddOption("copies", std::to_string(request.copies).c_str(), numOptions, &options);
    int job = cupsPrintFile(dest->name, request.pdfPath.c_str(), request.title.empty() ? "Reporte" : request.title.c_str(),
                            numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job == 0)
        throw PrintError("No es posible imprimir en \"" + request.destination + "\": " + cupsLastErrorString());
    ++enviados;
    return job;
}

}  // namespace report
