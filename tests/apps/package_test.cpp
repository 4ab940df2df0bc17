// The Debian package that `cpack -G DEB` makes from the build: what it holds, what it
// depends on, what lintian finds in it, and the installed programs finding their
// images where it puts them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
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
        // cpack first brings the build up to date in the build folder: one test at a time.
        const int lock =
            open((kBuild + "/package_test.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        flock(lock, LOCK_EX);
        const tmux::Result made = tmux::RunProgram({"cpack", "-G", "DEB", "-B", folder_.Path(),
                                                    "--config", kBuild + "/CPackConfig.cmake"});
        close(lock);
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
    std::set<std::string> expected = {"./usr/bin/q84mn",
                                      "./usr/bin/remedex",
                                      "./usr/share/orvane/orvane.bsv",
                                      "./usr/share/man/man1/q84mn.1.gz",
                                      "./usr/share/man/man1/remedex.1.gz",
                                      "./usr/share/doc/orvane/copyright",
                                      "./usr/share/doc/orvane/changelog.gz",
                                      "./usr/share/doc/orvane/README.md"};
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
    // ldd may name a library through a symbolic link that the dpkg database does not list, so the
    // resolved path is tried second. The error_code form keeps a path that cannot be resolved from
    // throwing.
    for (const std::string& path : {library, fs::canonical(library, error).string()}) {
        const tmux::Result owner = tmux::RunProgram({"dpkg", "-S", path});
        // dpkg -S answers in the form "libc6:amd64: /path", and the text before the first colon is
        // the bare package name.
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
        EXPECT_NE(name.find(" (>= "), std::string::npos) << "no version: " << name;
    }
    // The libraries each program names itself (readelf's NEEDED), found where ldd finds
    // them; what those pull in is their own packages' to declare.
    for (const char* program : {"/q84mn", "/remedex"}) {
        const tmux::Result needed = tmux::RunProgram({"readelf", "-d", kBuild + program});
        const tmux::Result linked = tmux::RunProgram({"ldd", kBuild + program});
        ASSERT_EQ(needed.status, 0) << program;
        ASSERT_EQ(linked.status, 0) << program;
        for (const std::string& entry : Lines(needed.output)) {
            const size_t open = entry.find("(NEEDED)");
            if (open == std::string::npos) continue;
            const size_t from = entry.find('[') + 1;
            const std::string soname = entry.substr(from, entry.find(']') - from);
            std::string library;
            for (const std::string& line : Lines(linked.output)) {
                const size_t arrow = line.find(" => /");
                if (arrow != std::string::npos && line.find(soname + " ") != std::string::npos)
                    library = line.substr(arrow + 4, line.find(' ', arrow + 4) - arrow - 4);
            }
            ASSERT_FALSE(library.empty()) << program << " needs " << soname;
            const std::string owner = OwnerOf(library);
            if (owner.empty()) continue;  // not from a package: nothing to declare
            EXPECT_TRUE(depends.count(owner)) << program << " needs " << library << " of " << owner
                                              << "; Depends: " << field.output;
        }
    }
    for (const char* named : {"libncursesw6", "libsqlite3-0", "libsodium23", "libarchive13"})
        EXPECT_TRUE(depends.count(named)) << named;
}

// As a distribution judges a package: lintian finds no error and no warning, nor a
// note of a hardening flag missing. Its other notes are printed, for a packager.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
#ifdef ORVANE_SANITIZED
    GTEST_SKIP() << "a sanitized build is no release package";
#endif
    ASSERT_EQ(tmux::RunProgram({"lintian", "--version"}).status, 0)
        << "lintian is not installed (scripts/install-dependencies installs it)";
    const tmux::Result judged =
        tmux::RunProgram({"lintian", "--display-info", "--pedantic", package_});
    std::vector<std::string> faults;
    for (const std::string& line : Lines(judged.output)) {
        if (line.starts_with("E: ") || line.starts_with("W: ") ||
            line.find(": hardening-") != std::string::npos)
            faults.push_back(line);
        else if (line.starts_with("I: ") || line.starts_with("P: "))
            std::cout << "lintian " << line << '\n';
    }
    EXPECT_EQ(faults, std::vector<std::string>{}) << judged.output;
    EXPECT_EQ(judged.status, 0) << judged.output;
}

// Unpacked as dpkg would install it, q84mn finds the title image and the help pages
// in share/orvane beside its bin folder, with none in the data folder.
TEST_F(DebianPackage, InstalledProgramFindsItsImages) {
    if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    const std::string root = folder_.Path() + "/root";
    // Extracting with -x only unpacks the files and registers nothing with dpkg, so it needs no
    // root rights and leaves the system's packages alone.
    ASSERT_EQ(tmux::RunProgram({"dpkg-deb", "-x", package_, root}).status, 0);
    headless::WorkFolder data;
    headless::PrepareDataFolder(data);
    data.Write("run.sh", headless::TerminalRunScript(root + "/usr/bin/q84mn"));
    tmux::Session session;
    ASSERT_TRUE(session.Start("sh run.sh", data.Path()));
    // Each key is sent only after the expected screen has been seen, since the next screen depends
    // on it.
    ASSERT_TRUE(session.ScreenShows("S E R V I C E   &   R E P A I R")) << session.Screen();
    session.SendKeys({"Enter"});
    ASSERT_TRUE(session.ScreenShows("Click on Happy Face Icon")) << session.Screen();
    session.SendKeys({"Enter"});
    ASSERT_TRUE(session.ScreenShows("To start the menu")) << session.Screen();
    session.SendKeys({"F1"});
    EXPECT_TRUE(session.ScreenShows("ORVANE HELP")) << session.Screen();
    // Shows that the title image seen above did not come from the data folder.
    EXPECT_FALSE(data.Exists("orvane.bsv"));
}

}  // namespace
