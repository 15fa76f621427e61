// Printing to a file: a copy cut short by a full disk leaves the file that was there.
#include "platform/3_report/printers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/file_contents.h"
#include "tests/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

// Each process gets its own temporary folder named after its pid, so parallel runs do not share
// files.
TEST(PrintToFile, AFullDiskKeepsThePreviousFileAndSaysWhy) {
    const fs::path dir = fs::temp_directory_path() / ("print_file_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The 100000-byte source is far larger than the 1000 given to FileSizeLimit.
    std::ofstream(dir / "nuevo.pdf", std::ios::binary) << std::string(100000, 'n');
    std::ofstream(dir / "ventas.pdf", std::ios::binary) << "el informe de ayer";

    report::PrintRequest request;
    request.pdfPath = (dir / "nuevo.pdf").string();
    request.filePath = (dir / "ventas.pdf").string();
    std::string message;
    try {
        // `full` lives only inside this try block, so the second SendToPrinter below runs without
        // it.
        tests::FileSizeLimit full(1000);
        report::SendToPrinter(request);
    } catch (const report::PrintError& e) {
        message = e.what();
    }

    // The error has to name the target file and the disk as the cause.
    EXPECT_NE(message.find("ventas.pdf"), std::string::npos) << message;
    EXPECT_NE(message.find("disco"), std::string::npos) << "the disk is named as the cause: " << message;
    // The old report is still there, unchanged.
    EXPECT_EQ(tests::FileContents(dir / "ventas.pdf"), "el informe de ayer");
    // Only the two starting files remain, so no partly written copy was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no part left";
    // With room, the same print replaces it whole.
    report::SendToPrinter(request);
    // Without the limit, the target ends up a full copy of the source.
    EXPECT_EQ(tests::FileContents(dir / "ventas.pdf"), std::string(100000, 'n'));
    fs::remove_all(dir);
}

}  // namespace
