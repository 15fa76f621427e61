// The engine's settings in its own configuration file.
#include <fstream>
#include <sstream>

#include "platform/1_text/ini.h"
#include "tablemaint/engine/settings.h"
#include "tests/tablemaint/engine/engine_fixture.h"
#include "tests/file_contents.h"

namespace tablemaint::testing {
namespace {

TEST(Settings, SeededEntriesReadAndWritten) {
    TempDir dir;
    const std::string file = dir.path + "motor.ini";
    // The path is set before the engine is created so it finds a file in the fresh temporary
    // directory; the last argument 1 replaces any value already in the environment.
    setenv("RAZIR_MOTOR", file.c_str(), 1);
    EnginePtr e(CreaVlmCtlArch(), DestruyeVlmCtlArch);
    char buf[260] = {};
    // Nothing has been written to the directory, yet local share reads FALSE, so the engine
    // supplies this entry itself.
    EXPECT_EQ(e->GetLocalShare(buf), 1);
    EXPECT_STREQ(buf, "FALSE");
    char node[] = "\\system\\init", entry[] = "local share", out[260] = {};
    EXPECT_TRUE(kGetBDEInfo(node, entry, out)) << "names compare ignoring case";
    EXPECT_STREQ(out, "FALSE");

    char level[] = "5";
    EXPECT_EQ(e->SetLevel(level), 1);
    std::memset(buf, 0, sizeof buf);
    e->GetLevel(buf);
    EXPECT_STREQ(buf, "5");

    // A snapshot of the file lets the failed write of an unknown entry be shown to leave every
    // byte unchanged.
    const std::string before = tests::FileContents(file);
    char unknown[] = "NO EXISTE", value[] = "x";
    EXPECT_FALSE(kSetBDEInfo(node, unknown, value));
    EXPECT_EQ(tests::FileContents(file), before) << "no entry is created";
    // Preset to a sentinel so the test can show that a failed lookup leaves the output buffer as
    // it was.
    char untouched[260] = "igual";
    EXPECT_FALSE(kGetBDEInfo(node, unknown, untouched));
    EXPECT_STREQ(untouched, "igual");

    ListaLD list;
    EXPECT_TRUE(e->GetListaLD(&list));
    // ASSERT rather than EXPECT ends the test here if fewer than four drivers are listed.
    ASSERT_GE(list.size(), 4u);
    std::memset(buf, 0, sizeof buf);
    e->GetLangDriver(buf);
    bool listed = false;
    // listed stays true once any entry's nombre matches the current driver name in buf.
    for (const auto& ld : list) listed = listed || ld.nombre == buf;
    EXPECT_TRUE(listed) << "the current driver is one of the list";
    // Clears the variable so later tests do not pick up this test's temporary file.
    unsetenv("RAZIR_MOTOR");
}

// A line that is neither a header, an entry nor a comment used to be skipped, so a mistyped
// header handed its entries to the section above it.
TEST(Settings, MalformedLineNamesFileAndLine) {
    TempDir dir;
    const std::string file = dir.path + "motor.ini";
    setenv("RAZIR_MOTOR", file.c_str(), 1);
    std::ofstream(file) << "[\\SYSTEM\\INIT]\nLOCAL SHARE=FALSE\n[\\DRIVERS\\PARADOX\\INIT\nLEVEL=7\n";
    std::string value = "igual";
    try {
        LeeValor("\\SYSTEM\\INIT", "LOCAL SHARE", value);
        ADD_FAILURE() << "a malformed header was read past";
    } catch (const text::ConfigError& e) {
        // The message must hold the quoted file path and the line number of the bad header.
        EXPECT_NE(std::string(e.what()).find("\"" + file + "\", línea 3"), std::string::npos) << e.what();
    }
    EXPECT_EQ(value, "igual");
    const std::string before = tests::FileContents(file);
    // Writing fails the same way, and the unchanged contents show that nothing was partly written.
    EXPECT_THROW(EscribeValor("\\SYSTEM\\INIT", "LOCAL SHARE", "TRUE"), text::ConfigError);
    EXPECT_EQ(tests::FileContents(file), before);
    unsetenv("RAZIR_MOTOR");
}

// A written entry changes its own line only: the user's comments and quoting stay.
TEST(Settings, WriteKeepsTheRestOfTheFile) {
    TempDir dir;
    const std::string file = dir.path + "motor.ini";
    setenv("RAZIR_MOTOR", file.c_str(), 1);
    // The file starts with a comment before any header, holds an indented, spaced and quoted
    // entry, and has a '#' comment inside LANGDRIVERS.
    std::ofstream(file) << "; compartida con la caja 2\n[\\SYSTEM\\INIT]\n  local share = \"FALSE\"\n"
                           "[LANGDRIVERS]\n# sin comentarios en la lista\nUTF8ES=UTF-8\n";
    std::string value;
    ASSERT_TRUE(LeeValor("\\system\\init", "LOCAL SHARE", value));
    EXPECT_EQ(value, "FALSE") << "quotes are not part of the value";
    ASSERT_TRUE(EscribeValor("\\SYSTEM\\INIT", "LOCAL SHARE", "TRUE"));
    // Only the entry line changes: the indentation and spacing before '=' stay, while the quotes
    // and the space after '=' are gone.
    EXPECT_EQ(tests::FileContents(file), "; compartida con la caja 2\n[\\SYSTEM\\INIT]\n  local share =TRUE\n"
                              "[LANGDRIVERS]\n# sin comentarios en la lista\nUTF8ES=UTF-8\n");
    std::vector<ControladorIdioma> list;
    ASSERT_TRUE(ListaControladores(list));
    // The '#' line is not taken for a driver, so UTF8ES is the only entry.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nombre, "UTF8ES");
    unsetenv("RAZIR_MOTOR");
}

}  // namespace
}  // namespace tablemaint::testing
