// Files read whole under a cap, and written aside and renamed over the old one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "runtime/files.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

using test::slurp;

// Runs the file functions against the real file system: each Files test gets a scratch folder of
// its own, acts on it through rt calls, then looks at what is left on disk as well as at the
// returned result and error text. Counting the folder's entries is how the tests notice a
// temporary file left behind, so whatever a test creates there changes the count it must expect.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at once apart, and the test name keeps tests
        // within one process apart.
        dir_ = fs::temp_directory_path() /
               ("nightacre_files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same process id and test name;
        // its files would upset the counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // OutputsAreCheckedBeforeARun takes away write permission on the folder. Without giving it
        // back, an ordinary user could not delete the entries inside.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // Counts entries of every kind directly in the folder: pipes, subfolders, dangling links and
    // names starting with a dot too. What lies inside a subfolder is not counted.
    int filesInDir() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) (void)e, ++n;
        return n;
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(Files, AWriteReplacesTheFileWholeAndKeepsItsPermissionsAndLinks) {
    std::string err;
    const std::string target = path("out.txt");
    ASSERT_TRUE(rt::file_write(target, "first", err)) << err;
    ::chmod(target.c_str(), 0600);
    ASSERT_TRUE(rt::file_write(target, "second, longer", err)) << err;
    EXPECT_EQ(slurp(target), "second, longer");
    // The second write must carry 0600 over from the file it replaces; a newly created file would
    // normally get its mode from the umask instead.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(filesInDir(), 1) << "nothing left beside it";

    // Through a link the file it points at is replaced, and the link stays.
    const std::string link = path("link.txt");
    fs::create_symlink(target, link);
    // Renaming over the link's own name would turn it into a regular file and leave the target at
    // "second, longer", so the link has to be resolved first.
    ASSERT_TRUE(rt::file_write(link, "third", err)) << err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target), "third");
}

TEST_F(Files, AFailedWriteLeavesTheOldFileWholeAndNothingBehind) {
    const std::string target = path("keep.replay");
    std::string err;
    ASSERT_TRUE(rt::file_write(target, "the old recording\n", err)) << err;
    // A disk that fills up, as far as this process can tell: writes past 4 KB fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, since an unprivileged process can raise that again up to the
    // hard one. With SIGXFSZ ignored, a write past the limit fails with an error instead of
    // killing the process.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // 100000 bytes against a limit of 4096: the start fits and the rest does not, so the failure
    // comes with part of the data already written.
    const bool wrote = rt::file_write(target, std::string(100000, 'x'), err);
    // Put back before any check, so that a failing one cannot leave the limit on for later tests
    // or for the test report.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(wrote);
    EXPECT_NE(err.find("cannot write " + target + ": File too large"), std::string::npos) << err;
    EXPECT_EQ(slurp(target), "the old recording\n");
    EXPECT_EQ(filesInDir(), 1);

    // /dev/null takes it all; other devices are no file to write.
    EXPECT_TRUE(rt::file_write("/dev/null", "gone", err)) << err;
    EXPECT_FALSE(rt::file_write("/dev/full", "lost", err));
    // rfind with position 0 matches only at the start, so this means "begins with". The text shows
    // the device was turned down for what it is, not because a write to it ran out of space.
    EXPECT_EQ(err.rfind("cannot write /dev/full: it is a device", 0), 0u) << err;
}

TEST_F(Files, OutputsAreCheckedBeforeARun) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "plain") << "a file";
    struct Case {
        std::string path;
        std::string says;  // "" when it can be written
    };
    const Case cases[] = {
        {path("new.json"), ""},
        {path("plain"), ""},
        {"/dev/null", ""},
        {path("sub"), "it is a folder"},
        {path("sub") + "/", "the name is a folder"},
        {path("missing/x.json"), "the folder " + path("missing") + " does not exist"},
        {path("plain/x.json"), "is not a folder"},
        {path("fifo"), "it is a pipe (FIFO), not a regular file"},
        {"/dev/full", "it is a device, not a regular file"},
        {"/dev/stdout", ""},
        {"/dev/stderr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string err;
        EXPECT_EQ(rt::file_check_output(c.path, err), c.says.empty()) << err;
        if (!c.says.empty()) {
            EXPECT_EQ(err.rfind("cannot write " + c.path + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
    EXPECT_EQ(slurp(dir_ / "plain"), "a file") << "a check writes nothing";
    // The pipe, "sub" and "plain": checking "new.json" must not have created it.
    EXPECT_EQ(filesInDir(), 3);
    if (geteuid() != 0) {  // root writes anywhere
        // Creating a file needs write permission on its folder, so this makes a new name there
        // unwritable.
        fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
        std::string err;
        EXPECT_FALSE(rt::file_check_output(path("x.json"), err));
        EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
    }
}

TEST(FileNames, WindowsDeviceNamesAreKnownWithAnyExtensionAndCase) {
    // The part before the first dot decides, whatever the case: "prn.tar.gz" counts as "prn", and
    // "nul .txt" still counts despite the space before the dot.
    for (const char* name : {"aux", "AUX.json", "con", "Con.txt", "nul", "prn.tar.gz", "COM1",
                             "com9.replay", "lpt1", "LPT3.png", "nul .txt", "conin$"})
        EXPECT_TRUE(rt::is_windows_device_name(name)) << name;
    // The whole stem has to match, and com and lpt need exactly one digit: "com10" and plain "com"
    // are ordinary names.
    for (const char* name :
         {"auxiliary.json", "com", "com10", "lpt", "xnul", "console.png", "my aux.json", ""})
        EXPECT_FALSE(rt::is_windows_device_name(name)) << name;
}

TEST_F(Files, ReadingTakesOnlyRegularFilesWithinTheCap) {
    std::string out, err;
    const std::string ok = path("ok.txt");
    std::ofstream(ok, std::ios::binary) << std::string(1000, 'a');
    // The cap is inclusive: 1000 bytes pass at 1000 and fail at 999.
    ASSERT_TRUE(rt::file_read(ok, 1000, out, err)) << err;
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_FALSE(rt::file_read(ok, 999, out, err));
    EXPECT_EQ(err, ok + ": 1000 bytes, more than the 999 bytes the game reads from such a file");
    // The string still held the 1000 bytes of the read before, so a failed read has to empty it.
    EXPECT_TRUE(out.empty());
    // Rounded as the cap is, a size just past it would read as the cap itself.
    std::ofstream(ok, std::ios::binary) << std::string(4097, 'a');
    EXPECT_FALSE(rt::file_read(ok, 4096, out, err));
    EXPECT_EQ(err, ok + ": 4097 bytes, more than the 4 KB the game reads from such a file");

    const std::string fifo = path("fifo");
    // Opening a pipe for reading normally blocks until a writer turns up; a reader that did so
    // would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string says;
    };
    // clang-format off
    const Case cases[] = {
        {fifo, fifo + ": is not a regular file"},  // and does not wait for a writer
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {dir_.string(), dir_.string() + ": is a directory"},
        {path("missing"), path("missing") + ": cannot be read: No such file or directory"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_FALSE(rt::file_read(c.path, 1 << 20, out, err)) << c.path;
        EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
        // The check made ahead of a read must refuse the same paths with the same opening words as
        // the read itself.
        EXPECT_FALSE(rt::file_check_input(c.path, 1 << 20, err)) << c.path;
        EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
    }
}

// A saved run is a new file or nothing: a file, a link or a dangling link that
// already has the name is left as it is, and nothing is written through it.
TEST_F(Files, ANewFileTakesOnlyAFreeName) {
    std::ofstream(path("old")) << "old";
    std::ofstream(path("target")) << "target";
    fs::create_symlink(path("target"), path("link"));
    // A test for existence that follows links reports this name as free, yet it is taken. Creating
    // through it would make "nowhere", which is looked for below.
    fs::create_symlink(path("nowhere"), path("dangling"));
    for (const char* name : {"old", "link", "dangling"}) {
        std::string err;
        EXPECT_EQ(rt::file_write_new(path(name), "new", err), rt::NewFile::Exists) << name;
    }
    EXPECT_EQ(slurp(path("old")), "old");
    EXPECT_EQ(slurp(path("target")), "target");
    EXPECT_FALSE(fs::exists(path("nowhere")));
    std::string err;
    ASSERT_EQ(rt::file_write_new(path("fresh"), "new", err), rt::NewFile::Written) << err;
    EXPECT_EQ(slurp(path("fresh")), "new");
    // "old", "target", the two links and "fresh".
    EXPECT_EQ(filesInDir(), 5) << "no temporary file left behind";
    EXPECT_EQ(rt::file_write_new(path("missing/x"), "new", err), rt::NewFile::Failed);
    EXPECT_NE(err.find("cannot write " + path("missing/x")), std::string::npos) << err;
}

// What a writer killed mid-write leaves (.NAME.PID-N.tmp) goes at the next
// start, once that writer is gone; a living one's stays, and so does the rest.
TEST_F(Files, StaleTemporaryFilesOfDeadWritersAreCleaned) {
    const pid_t child = fork();
    // _exit skips the exit handlers and buffered output the child inherited from the test process.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child remains as a zombie and its process id still looks
    // alive.
    waitpid(child, nullptr, 0);  // a writer that is gone for sure
    const std::string dead = std::to_string(child), mine = std::to_string(getpid());
    // Each misses one condition: process 1 is running, two names have no leading dot, ".x.tmp" has
    // no process id and number, and "b" is not a process id.
    const char* kept[] = {".settings.txt.1-0.tmp", "settings.txt.", ".x.tmp", "a.5-1.tmp",
                          ".a.b-1.tmp"};
    const std::string gone[] = {".settings.txt." + dead + "-0.tmp",
                                ".run v2.replay." + dead + "-14.tmp"};
    for (const char* f : kept) std::ofstream(path(f)) << "x";
    for (const std::string& f : gone) std::ofstream(dir_ / f) << "x";
    std::ofstream(dir_ / (".settings.txt." + mine + "-3.tmp")) << "mine, being written";
    // The name fits and its writer is dead, but it is a folder, so it stays.
    fs::create_directories(dir_ / (".folder." + dead + "-0.tmp"));
    EXPECT_EQ(rt::clean_stale_temps(dir_.string(), "other.json"), 0) << "only that name's";
    EXPECT_EQ(rt::clean_stale_temps(dir_.string()), 2);
    for (const std::string& f : gone) EXPECT_FALSE(fs::exists(dir_ / f)) << f;
    // The five kept names, this process's own temporary file and the folder.
    EXPECT_EQ(filesInDir(), 7);
    EXPECT_EQ(rt::clean_stale_temps(path("missing")), 0);
}

TEST_F(Files, ALockIsOneHoldersUntilLetGo) {
    rt::FileLock a, b;
    ASSERT_TRUE(a.lock(path("lock"), 0));
    // Both holders live in one process, so the lock must belong to the FileLock object; one owned
    // by the process as a whole would let b in.
    EXPECT_FALSE(b.lock(path("lock"), 0));
    EXPECT_FALSE(b.held());
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        a.unlock();
    });
    // The thread lets go after about 100 ms, while b is already waiting.
    EXPECT_TRUE(b.lock(path("lock"), 10)) << "it waits for the other holder";
    later.join();
    // The lock has passed to b, so its former holder is refused like anyone else.
    EXPECT_FALSE(a.lock(path("lock"), 0));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(a.lock(path("fifo"), 0)) << "a pipe is no lock, and is not waited on";
}

TEST_F(Files, AFileWrittenInPlaceEndsWhereItsLastWriteEnds) {
    std::ofstream(path("journal")) << "header\nend 1\n";
    rt::FileInPlace f;
    std::string err;
    ASSERT_TRUE(f.open(path("journal"), err)) << err;
    // Offset 7 is just past "header\n", so the old "end 1" line is overwritten.
    ASSERT_TRUE(f.writeAt(7, "1 key 68 down\nend 22\n", err)) << err;
    EXPECT_EQ(slurp(path("journal")), "header\n1 key 68 down\nend 22\n");
    // This text is 6 bytes where 21 stood. Unless the file is cut after the write, "68 down\nend
    // 22\n" would remain behind it.
    ASSERT_TRUE(f.writeAt(7, "end 3\n", err)) << err;
    ASSERT_TRUE(f.sync(err)) << err;
    EXPECT_EQ(slurp(path("journal")), "header\nend 3\n");
    fs::create_symlink(path("journal"), path("link"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // Opening in place neither follows a link, nor waits on a pipe, nor creates a file that is not
    // there.
    for (const char* name : {"link", "fifo", "missing"}) {
        rt::FileInPlace g;
        EXPECT_FALSE(g.open(path(name), err)) << name;
        EXPECT_NE(err.find("cannot write " + path(name)), std::string::npos) << err;
    }
}

}  // namespace
