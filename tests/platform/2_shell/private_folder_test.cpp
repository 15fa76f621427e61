// The run's private folder: made 0700 under the temporary folder, its files 0600 and never
// opened through a link, removed when the process exits (and not by a forked child's exit).
#include "platform/2_shell/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/2_shell/folders.h"

namespace fs = std::filesystem;


TEST(PrivateFolder, MadeForThisUserAloneUnderTheTemporaryFolder) {
    const std::string& folder = shell::CarpetaPrivada();
    EXPECT_EQ(folder.rfind(shell::TempFolder() + "razir-" + std::to_string(getpid()) + "-", 0), 0u) << folder;
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(&shell::CarpetaPrivada(), &folder) << "one folder a process";

    const std::string file = shell::RutaPrivada("VLMVERIF.DB");
    const int fd = shell::CreaArchivoPrivado(file);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    close(fd);
    EXPECT_EQ(shell::CreaArchivoPrivado(file), -1) << "an existing name is never opened again";
    EXPECT_EQ(errno, EEXIST);

    std::string made;
    const int t = shell::CreaArchivoTemporal("RTiendas-", ".pdf", made);
    ASSERT_GE(t, 0);
    close(t);
    EXPECT_EQ(made.rfind(folder + "RTiendas-", 0), 0u) << made;
    EXPECT_TRUE(made.ends_with(".pdf")) << made;
}

TEST(PrivateFolder, ALinkAtTheNameIsRefused) {
    const std::string target = shell::RutaPrivada("objetivo");
    const std::string link = shell::RutaPrivada("enlace");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(shell::CreaArchivoPrivado(link), -1);
    EXPECT_FALSE(fs::exists(target)) << "the link was followed";
}

// Run in a process of its own (the death test's "threadsafe" style starts the program again),
// so that the folder is made there and not inherited from this one.
TEST(PrivateFolderDeathTest, RemovedAtExitButNotByAForkedChild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The started program runs this body again: it takes the parent's note, not its own.
    const char* given = getenv("RAZIR_NOTA_CARPETA");
    const std::string note = given ? given : shell::TempFolder() + "carpeta-privada-" + std::to_string(getpid());
    setenv("RAZIR_NOTA_CARPETA", note.c_str(), 1);
    EXPECT_EXIT(
        {
            const std::string& folder = shell::CarpetaPrivada();
            std::ofstream(getenv("RAZIR_NOTA_CARPETA")) << folder;
            // A child that exits normally must leave its parent's folder in place.
            const pid_t g = fork();
            if (g == 0) std::exit(0);
            waitpid(g, nullptr, 0);
            std::exit(fs::is_directory(folder) ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(note);
    std::string folder;
    std::getline(in, folder);
    fs::remove(note);
    ASSERT_EQ(folder.rfind(shell::TempFolder() + "razir-", 0), 0u) << folder;
    EXPECT_FALSE(fs::exists(folder));
}
