// What another process's change looks like to a shared open that has the index pages in memory:
// a key rewritten under a row lock, and rows appended, are seen at the first look after the
// writer let its locks go, in pages this process read before and in pages beside them.
#include "platform/dbf/engine.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbf;

namespace {

const std::vector<FieldSpec> kFields = {{"COD", FieldType::Character, 6}, {"QTD", FieldType::Numeric, 6}};
const std::vector<TagSpec> kTags = {{"BYCOD", "COD", "", false}};

std::string code(int i)
{
    std::string c = std::to_string(i);
    return std::string(6 - c.size(), '0') + c;
}

// Runs body in a child process with its own engine; true when it ended well.
template <class F> bool inOtherProcess(F body)
{
    pid_t child = ::fork();
    if (child == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(Visibility, AnotherProcessChangesAreSeenAfterItsUnlock)
{
    dbftest::TempDir dir;
    const std::string path = dir.file("PRO.DBF");
    Engine e;
    ASSERT_TRUE(e.create(path, kFields, kTags));
    ASSERT_TRUE(e.open(path, "PRO", OpenMode::Exclusive));
    for (int i = 1; i <= 3000; ++i) { // some hundred leaves
        ASSERT_TRUE(e.current()->append());
        e.current()->setString("COD", code(i));
    }
    e.close("PRO");

    ASSERT_TRUE(e.open(path, "PRO", OpenMode::Shared));
    WorkArea &t = *e.current();
    t.setOrder(1);
    ASSERT_TRUE(t.seek(code(10))); // the first leaves and their neighbours read

    ASSERT_TRUE(inOtherProcess([&] {
        Engine other;
        if (!other.open(path, "PRO", OpenMode::Shared))
            return false;
        WorkArea &o = *other.current();
        for (int r : {12, 150, 2900}) { // in a leaf already read, beside it, far away
            o.goTo(uint32_t(r));
            if (!o.lock())
                return false;
            o.setString("COD", "Z" + code(r).substr(1));
            o.setNumber("QTD", r);
            o.unlock();
        }
        if (!o.append())
            return false;
        o.setString("COD", code(5));
        o.unlock();
        return true;
    }));

    for (int r : {12, 150, 2900}) {
        EXPECT_FALSE(t.seek(code(r))) << r;
        ASSERT_TRUE(t.seek("Z" + code(r).substr(1))) << r;
        EXPECT_EQ(t.recNo(), uint32_t(r));
        EXPECT_EQ(t.getNumber("QTD"), r);
    }
    ASSERT_TRUE(t.seek(code(5)));
    EXPECT_EQ(t.recNo(), 5u);
    t.skip();
    EXPECT_EQ(t.recNo(), 3001u) << "the appended row follows its equal key";
    EXPECT_EQ(t.keyCount(), 3001u);
}
