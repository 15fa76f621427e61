// Page images: written whole and renamed into place only when the document is done.
#include "platform/3_report/render_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace report {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Page APage(int number) {
    Page p;
    p.number = number;
    p.width = 60;
    p.height = 40;
    return p;
}

class PngPages : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("png_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

// broke: each page was written under its final name as it came, so a kill left a half image
// there, and a link planted at a page's name had the image written through it.
TEST_F(PngPages, PagesAppearOnlyWhenAllAreDoneAndLinksAreNotFollowed) {
    const fs::path victim = dir_ / "ajeno.txt";
    { std::ofstream(victim) << "no se toca"; }
    fs::create_symlink(victim, dir_ / "R-0002.png");
    {
        PngRenderer png((dir_ / "R").string());
        png.AddPage(APage(1));
        png.AddPage(APage(2));
        EXPECT_FALSE(fs::exists(dir_ / "R-0001.png")) << "no page under its name before the end";
        EXPECT_TRUE(fs::is_symlink(dir_ / "R-0002.png"));
        png.AddPage(APage(3));
        png.EndDocument();
        EXPECT_EQ(png.Files().size(), 3u);
    }
    EXPECT_EQ(Bytes(victim), "no se toca");
    EXPECT_FALSE(fs::is_symlink(dir_ / "R-0002.png"));
    for (const char* page : {"R-0001.png", "R-0002.png", "R-0003.png"})
        EXPECT_EQ(Bytes(dir_ / page).substr(1, 3), "PNG") << page;
    EXPECT_EQ(Names(), (std::vector<std::string>{"R-0001.png", "R-0002.png", "R-0003.png", "ajeno.txt"}));
}

TEST_F(PngPages, ADocumentNotEndedLeavesNothing) {
    {
        PngRenderer png((dir_ / "R").string());
        png.AddPage(APage(1));
        png.AddPage(APage(2));
    }  // a run stopped by an error before EndDocument
    EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace report
