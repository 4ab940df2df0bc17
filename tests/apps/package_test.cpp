// The Debian package that `cpack -G DEB` makes from the build: what it holds, what it
// depends on, and the installed programs finding their images where it puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kBuild = ORVANE_BUILD_DIR;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DebianPackage : public ::testing::Test {
  protected:
    void SetUp() override {
        if (tmux::RunProgram({"dpkg-deb", "--version"}).status != 0)
            GTEST_SKIP() << "dpkg-deb is not installed";
        const tmux::Result made = tmux::RunProgram({"cpack", "-G", "DEB", "-B", folder_.Path(),
                                                    "--config", kBuild + "/CPackConfig.cmake"});
        ASSERT_EQ(made.status, 0) << made.output;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path())) {
            if (entry.path().extension() == ".deb") package_ = entry.path().string();
        }
        ASSERT_FALSE(package_.empty()) << made.output;
    }

    headless::WorkFolder folder_;
    std::string package_;
};

TEST_F(DebianPackage, HoldsTheProgramsTheirImagesAndTheManualPages) {
    std::set<std::string> expected = {
        "./usr/bin/q84mn", "./usr/bin/remedex", "./usr/share/orvane/orvane.bsv",
        "./usr/share/man/man1/q84mn.1.gz", "./usr/share/man/man1/remedex.1.gz"};
    for (int page = 0; page <= 10; ++page)
        expected.insert("./usr/share/orvane/help" + std::to_string(page) + ".hlp");

    const tmux::Result listing = tmux::RunProgram({"dpkg-deb", "-c", package_});
    ASSERT_EQ(listing.status, 0);
    std::set<std::string> files;
    for (const std::string& line : Lines(listing.output)) {
        if (line.empty() || line[0] == 'd') continue;
        const std::string path = line.substr(line.rfind(' ') + 1);
        files.insert(path);
        if (path.starts_with("./usr/bin/")) {
            EXPECT_TRUE(line.starts_with("-rwxr-xr-x")) << line;
        }
    }
    EXPECT_EQ(files, expected) << listing.output;
}

// The package that owns a shared library, from the dpkg database.
std::string OwnerOf(const std::string& library) {
    std::error_code error;
    for (const std::string& path : {library, fs::canonical(library, error).string()}) {
        const tmux::Result owner = tmux::RunProgram({"dpkg", "-S", path});
        if (owner.status == 0) return owner.output.substr(0, owner.output.find(':'));
    }
    return "";
}

TEST_F(DebianPackage, DependsOnThePackageOfEveryLinkedLibrary) {
#ifdef ORVANE_SANITIZED
    GTEST_SKIP() << "a sanitized build links the sanitizer runtimes, no release package";
#endif
    const tmux::Result field = tmux::RunProgram({"dpkg-deb", "-f", package_, "Depends"});
    ASSERT_EQ(field.status, 0);
    std::set<std::string> depends;
    std::istringstream names(field.output);
    for (std::string name; std::getline(names >> std::ws, name, ',');) {
        depends.insert(name.substr(0, name.find_first_of(" \n")));
    }
    for (const char* program : {"/q84mn", "/remedex"}) {
        const tmux::Result linked = tmux::RunProgram({"ldd", kBuild + program});
        ASSERT_EQ(linked.status, 0) << program;
        for (const std::string& line : Lines(linked.output)) {
            const size_t start = line.find('/');
            if (start == std::string::npos) continue;  // the kernel's vdso
            const std::string library = line.substr(start, line.find(' ', start) - start);
            const std::string owner = OwnerOf(library);
            if (owner.empty()) continue;  // not from a package: nothing to declare
            EXPECT_TRUE(depends.count(owner)) << program << " links " << library << " of " << owner
                                              << "; Depends: " << field.output;
        }
    }
    for (const char* named : {"libncursesw6", "libsqlite3-0", "libsodium23", "libarchive13"})
        EXPECT_TRUE(depends.count(named)) << named;
}

// Unpacked as dpkg would install it, q84mn finds the title image and the help pages
// in share/orvane beside its bin folder, with none in the data folder.
TEST_F(DebianPackage, InstalledProgramFindsItsImages) {
    if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    const std::string root = folder_.Path() + "/root";
    ASSERT_EQ(tmux::RunProgram({"dpkg-deb", "-x", package_, root}).status, 0);
    headless::WorkFolder data;
    headless::PrepareDataFolder(data);
    data.Write("run.sh", headless::TerminalRunScript(root + "/usr/bin/q84mn"));
    tmux::Session session;
    ASSERT_TRUE(session.Start("sh run.sh", data.Path()));
    ASSERT_TRUE(session.ScreenShows("S E R V I C E   &   R E P A I R")) << session.Screen();
    session.SendKeys({"Enter"});
    ASSERT_TRUE(session.ScreenShows("Click on Happy Face Icon")) << session.Screen();
    session.SendKeys({"Enter"});
    ASSERT_TRUE(session.ScreenShows("To start the menu")) << session.Screen();
    session.SendKeys({"F1"});
    EXPECT_TRUE(session.ScreenShows("ORVANE HELP")) << session.Screen();
    EXPECT_FALSE(data.Exists("orvane.bsv"));
}

}  // namespace
