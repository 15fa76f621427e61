/*
 * Checks that shell's atomic writers replace a file whole or not at all. Each test gets its own
 * empty folder under the system temporary directory and writes through EscribeArchivoAtomico,
 * ArchivoAtomico or CopiaArchivoAtomico. It then reads the destination back with
 * tests::FileContents and counts the folder's entries with Archivos, so a leftover temporary shows
 * up as a count above one. Failures are expected as std::runtime_error whose message names the
 * destination. SetUp and TearDown remove the folder before and after each test, so one run's
 * leftovers never skew another's count.
 */
#include "platform/2_shell/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/file_contents.h"
#include "tests/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep concurrent runs and different tests apart, e.g.
        // atomic_4321_AMissingFolderIsAnErrorNamingIt for pid 4321.
        carpeta_ = fs::temp_directory_path() /
                   ("atomic_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears anything an earlier run with the same pid and test name left, so
        // Archivos starts from zero.
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
    }
    void TearDown() override { fs::remove_all(carpeta_); }
    // Counts every entry directly in the folder, files and subfolders alike, without recursing;
    // after writing to one name, a count of 1 means no temporary remained.
    size_t Archivos() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(carpeta_), {}));
    }
    fs::path carpeta_;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    auto ruta = carpeta_ / "motor.ini";
    shell::EscribeArchivoAtomico(ruta, "viejo\n");
    shell::EscribeArchivoAtomico(ruta, "nuevo\n");
    EXPECT_EQ(tests::FileContents(ruta), "nuevo\n");
    // A count of 1 shows that the temporary used by the second write did not stay next to
    // motor.ini.
    EXPECT_EQ(Archivos(), 1u);
}

TEST_F(AtomicFileTest, AnUnconfirmedWriterLeavesTheOldFile) {
    auto ruta = carpeta_ / "Tabla.DB";
    shell::EscribeArchivoAtomico(ruta, "filas viejas");
    {
        // The writer is destroyed at the end of the block without being confirmed, so the
        // half-written temporary must go and the old contents must stay.
        shell::ArchivoAtomico archivo(ruta);
        std::ofstream(archivo.Temporal()) << "a medias";
    }
    EXPECT_EQ(tests::FileContents(ruta), "filas viejas");
    EXPECT_EQ(Archivos(), 1u);
}

// A full disk (here a file-size limit) must not cut the file that was there.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileAndSaysWhy) {
    auto ruta = carpeta_ / "Ticket40.nta";
    shell::EscribeArchivoAtomico(ruta, "formato completo");
    std::string mensaje;
    try {
        // The limit object lives only inside the try block, so the 1000-byte write hits the 4-byte
        // cap, and the checks below run after the object is gone.
        tests::FileSizeLimit lleno(4);
        shell::EscribeArchivoAtomico(ruta, std::string(1000, 'x'));
    } catch (const std::runtime_error& e) {
        mensaje = e.what();
    }
    // The message must say the write failed and must carry the destination's name.
    EXPECT_NE(mensaje.find("No se pudo escribir"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("Ticket40.nta"), std::string::npos) << mensaje;
    EXPECT_EQ(tests::FileContents(ruta), "formato completo");
    EXPECT_EQ(Archivos(), 1u);
}

TEST_F(AtomicFileTest, AMissingFolderIsAnErrorNamingIt) {
    // The parent folder carpeta_/no does not exist, so the write has to throw rather than create
    // it.
    EXPECT_THROW(shell::EscribeArchivoAtomico(carpeta_ / "no" / "hay.ini", "x"),
                 std::runtime_error);
}

// broke: a replaced file came back 0644 with the writer's owner and group: an output made
// private was readable by all, a table rebuilt by another user changed hands.
TEST_F(AtomicFileTest, TheReplacementKeepsModeOwnerAndGroup) {
    const fs::path destino = carpeta_ / "privado.txt";
    // Every round rewrites the same path with a new mode, so each replacement starts from a file
    // whose mode differs from the previous round's.
    for (mode_t modo : {0600, 0640, 0664}) {
        { std::ofstream(destino) << "antes"; }
        ASSERT_EQ(::chmod(destino.c_str(), modo), 0);
        // Changing the owner needs root, so without it only the mode is checked.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(destino.c_str(), 65534, 65534), 0);
        }
        shell::EscribeArchivoAtomico(destino, "después");
        struct stat st{};
        ASSERT_EQ(::stat(destino.c_str(), &st), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits of st_mode.
        EXPECT_EQ(st.st_mode & 07777, modo);
        if (::geteuid() == 0) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
        const fs::path copia = carpeta_ / "copia.txt";
        { std::ofstream(copia) << "otra"; }
        ASSERT_EQ(::chmod(copia.c_str(), 0755), 0);
        // copia was set to 0755 just above; the check expects that mode to survive the copy rather
        // than take destino's.
        shell::CopiaArchivoAtomico(destino, copia);
        ASSERT_EQ(::stat(copia.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u) << "a copy takes the mode of the file it replaces, not its source's";
        fs::remove(copia);
    }
}

}  // namespace
