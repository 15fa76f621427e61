/*
 * Tests how help addresses of the form "<folder>Name.chm::/page" map to HTML pages under an
 * "ayuda" folder, and how HtmlAyuda opens them. The fixture builds a small help tree in a
 * per-process temp folder. It sets the browser layer to record-only, so opened addresses are
 * stored instead of launched. It also clears any configured help folder, so pages are found beside
 * the address. A missing page falls back to the book's index.htm, and an anchor after '#' is
 * carried over to the page.
 */
#include "host/velmor/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/2_shell/browser.h"
#include "platform/2_shell/folders.h"
#include "platform/2_vcl/driver.h"

using namespace velmor;
namespace fs = std::filesystem;

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        shell::SetBrowserMode(shell::BrowserMode::RecordOnly);
        shell::ClearOpenedAddresses();
        SetHelpFolder("");
        folder_ = shell::TempFolder() + "razir_help_" + std::to_string(::getpid()) + "/";
        fs::create_directories(folder_ + "ayuda/Razir");
        fs::create_directories(folder_ + "ayuda/tolmaa");
        std::ofstream(folder_ + "ayuda/Razir/194.htm") << "<html>tiendas</html>";
        std::ofstream(folder_ + "ayuda/Razir/index.htm") << "<html>indice</html>";
        std::ofstream(folder_ + "ayuda/tolmaa/555.HTM") << "<html>ventas</html>";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string folder_;
};

// The Tolmaa cases show that book folder and page names match regardless of case. They also show
// that index.htm is returned as the fallback even when that file does not exist, as in tolmaa.
// Text that is not a .chm address gives an empty page.
TEST_F(Help, AddressesToPages) {
    struct Case { std::string address, page; };
    const Case kCases[] = {
        {folder_ + "Razir.chm::/194.htm", folder_ + "ayuda/Razir/194.htm"},
        {folder_ + "Razir.chm::/999.htm", folder_ + "ayuda/Razir/index.htm"},
        {folder_ + "Razir.chm", folder_ + "ayuda/Razir/index.htm"},
        {folder_ + "Razir.chm::/194.htm#total", folder_ + "ayuda/Razir/194.htm#total"},
        {folder_ + "Tolmaa.chm::/555.htm", folder_ + "ayuda/tolmaa/555.HTM"},
        {folder_ + "Tolmaa.chm::/5276.htm", folder_ + "ayuda/tolmaa/index.htm"},
        {"sin ayuda", ""},
    };
    for (const auto& c : kCases) EXPECT_EQ(HelpPage(c.address), c.page) << c.address;
}

// HtmlAyuda records both the address and the resolved page, and in record-only mode only appends
// the page to OpenedAddresses. It returns true when the page exists. For a fallback page that does
// not exist it returns false but still updates LastHelpPage.
TEST_F(Help, HtmlAyudaRecordsAndNeverBlocks) {
    const std::string address = folder_ + "Razir.chm::/194.htm";
    EXPECT_TRUE(HtmlAyuda(nullptr, address, 0, 0));
    EXPECT_EQ(LastHelpAddress(), address);
    EXPECT_EQ(LastHelpPage(), folder_ + "ayuda/Razir/194.htm");
    EXPECT_EQ(shell::OpenedAddresses(), std::vector<std::string>{folder_ + "ayuda/Razir/194.htm"});

    // No help at all for Tolmaa's index: still recorded, reported as not found.
    EXPECT_FALSE(HtmlAyuda(nullptr, folder_ + "Tolmaa.chm::/1.htm", 0, 0));
    EXPECT_EQ(LastHelpPage(), folder_ + "ayuda/tolmaa/index.htm");
}

// A configured folder replaces the address's own folder, so "/donde/sea" plays no part. It is
// cleared at the end because the setting outlives the test.
TEST_F(Help, ConfiguredHelpFolderWins) {
    fs::create_directories(folder_ + "otra/Razir");
    std::ofstream(folder_ + "otra/Razir/194.htm") << "x";
    SetHelpFolder(folder_ + "otra");
    EXPECT_EQ(HelpPage("/donde/sea/Razir.chm::/194.htm"), folder_ + "otra/Razir/194.htm");
    SetHelpFolder("");
}

// broke: "Ayuda" on a desktop without a browser did nothing at all: no window, no message.
TEST_F(Help, WithoutABrowserTheUserIsToldWhereThePageIs) {
    // With DISPLAY set and PATH pointing at a folder with no programs, Automatic mode finds no
    // browser. The HeadlessDriver captures the message box instead of showing it. HtmlAyuda still
    // returns true, and exactly one message must give the page path. Environment and browser mode
    // are restored before the assertions, so a failure cannot leave them changed for later tests.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("DISPLAY", ":99", 1);
    ::setenv("PATH", folder_.c_str(), 1);  // no xdg-open there
    shell::SetBrowserMode(shell::BrowserMode::Automatic);
    vcl::HeadlessDriver driver;
    {
        vcl::DriverScope scope(driver);
        EXPECT_TRUE(HtmlAyuda(nullptr, folder_ + "Razir.chm::/194.htm"));
    }
    shell::SetBrowserMode(shell::BrowserMode::RecordOnly);
    ::setenv("PATH", savedPath.c_str(), 1);
    if (display) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    else ::unsetenv("DISPLAY");
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0].request.text,
              "No hay un navegador para mostrar la ayuda. La página es:\n" + folder_ + "ayuda/Razir/194.htm");
}

