// razir note end to end: the demo sale on the shipped ticket format, bytes and text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/file_size_limit.h"
#include "tests/notes/note_printer.h"

namespace notix {
namespace {

using namespace testing_notes;

TEST(RazirNote, PrintsTheDemoTicketToAFile) {
    fs::path out = Temp("note.bin"), text = Temp("note.txt");
    // Stale contents are written first so the byte comparison shows --out was replaced, not
    // appended to.
    Spit(out, "old contents are replaced");
    fs::path home = Temp("home");
    fs::create_directories(home);
    // RAZIR_HOME points at an empty folder so no installation settings change the output, and the
    // fixtures are compared with --espacio 3.
    std::string cmd = "RAZIR_HOME=" + home.string() + " " + std::string(RAZIR_BIN_DIR) +
                      "/razir note --format " + RAZIR_SOURCE_DIR +
                      "/formats/Ticket40.nta --out " + out.string() + " --text " +
                      text.string() + " --espacio 3";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    fs::path dir = fs::path(RAZIR_FIXTURES) / "notes";
    // Both the printer bytes and the plain text must match the stored fixtures exactly.
    EXPECT_EQ(Slurp(out), Slurp(dir / "ticket40.bin"));
    EXPECT_EQ(Slurp(text), Slurp(dir / "ticket40.txt"));
    fs::remove(out);
    fs::remove(text);
    fs::remove_all(home);
}

TEST(RazirNote, PortNamesAndCodePageComeFromTheInstallation) {
    fs::path home = Temp("home"), out = Temp("com3.bin");
    fs::create_directories(home);
    // The installation's razir.ini maps the port name LPT3 to a file and sets the code page, so
    // --out LPT3 ends up in out.
    Spit(home / "razir.ini", "[Puertos]\nLPT3=" + out.string() + "\n\n[Impresora]\nCodePage=CP1252\n");
    std::string cmd = "RAZIR_HOME=" + home.string() + " " + std::string(RAZIR_BIN_DIR) +
                      "/razir note --format Nota80 --out LPT3 --text /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string bytes = Slurp(out);
    // In CP1252 'ñ' is the single byte 0xF1, so finding it shows the text was recoded for the
    // printer.
    EXPECT_NE(bytes.find("A\xF1il"), std::string::npos) << "ñ in CP1252";
    fs::remove_all(home);
    fs::remove(out);
}

TEST(RazirNote, BadUsageAndMissingPrintersFail) {
    std::string razir = std::string(RAZIR_BIN_DIR) + "/razir note";
    // Both usage lines must exit 2 and the missing device must exit 1, so a wrong call can be told
    // from a failed print.
    EXPECT_EQ(WEXITSTATUS(std::system((razir + " --format Ticket40 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((razir + " --out /tmp/x --baud 12345 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system(
                  (razir + " --format Ticket40 --out /dev/razir-missing-tty 2>/dev/null").c_str())),
              1);
}

// Every failure ends in exit 1 with a reason, and the files named keep what they held.
TEST(RazirNote, FailuresLeaveThePreviousFilesAndSaySo) {
    const fs::path home = Temp("home"), work = Temp("trabajo");
    fs::create_directories(home);
    fs::create_directories(work / "carpeta");
    Spit(work / "danado.nta", "TPF0\x07no es un formato");
    const std::string out = (work / "ticket.prn").string(), text = (work / "ticket.txt").string();
    // limit is a file-size cap in bytes for the run; RLIM_INFINITY means the case runs without
    // one.
    struct Case { std::string args, said, why; rlim_t limit = RLIM_INFINITY; };
    const Case cases[] = {
        {"--format " + (work / "danado.nta").string() + " --out " + out + " --text " + text, "",
         "a damaged format emptied --out before it was read"},
        {"--format " + (work / "falta.nta").string() + " --out " + out + " --text " + text, "",
         "a missing format emptied --out"},
        {"--format Ticket40 --out " + out + " --text " + (work / "carpeta").string(), "es una carpeta",
         "--text to a folder ended well with nothing written"},
        {"--format Ticket40 --out " + out + " --text " + (work / "no" / "hay.txt").string(), "no existe la carpeta",
         "--text into a missing folder ended well"},
        {"--format Ticket40 --out " + (work / "carpeta").string() + " --text " + text, "es una carpeta",
         "--out naming a folder"},
        {"--format " + std::string(RAZIR_SOURCE_DIR) + "/formats/Ticket40.nta --out /dev/null --text " + text, "disco",
         "--text on a full disk (a 512-byte file-size limit) ended well with the text cut", 512},
    };
    for (const Case& c : cases) {
        // Both files are rewritten before each case so the later checks prove this case left them
        // as they were.
        Spit(out, "nota anterior");
        Spit(text, "texto anterior");
        const fs::path said = work / "dijo.txt";
        // sh -c with exec runs razir in place of the shell, with stdout and stderr both sent to
        // dijo.txt so the reason can be searched.
        const std::string cmd = "RAZIR_HOME=" + home.string() + " sh -c 'exec " + std::string(RAZIR_BIN_DIR) +
                                "/razir note " + c.args + "' > " + said.string() + " 2>&1";
        int status = 0;
        if (c.limit == RLIM_INFINITY) {
            status = std::system(cmd.c_str());
        } else {
            // The limit is set inside this block so only the run started here is meant to see it;
            // a child process inherits the file-size limit of the process that starts it.
            tests::FileSizeLimit full(c.limit);
            status = std::system(cmd.c_str());
        }
        SCOPED_TRACE(c.why + ": " + Slurp(said));
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // An empty expected text is found in anything, so the first two cases check only the exit
        // status, the "razir note: " prefix and the files.
        EXPECT_NE(Slurp(said).find(c.said), std::string::npos);
        EXPECT_NE(Slurp(said).find("razir note: "), std::string::npos);
        EXPECT_EQ(Slurp(out), "nota anterior");
        EXPECT_EQ(Slurp(text), "texto anterior");
        // No file with ".tmp" in its name may remain, so a failed write must not leave its
        // temporary file behind.
        for (const auto& e : fs::directory_iterator(work))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    fs::remove_all(work);
    fs::remove_all(home);
}

}  // namespace
}  // namespace notix
