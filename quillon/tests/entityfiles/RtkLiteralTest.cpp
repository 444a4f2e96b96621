// A backup script from elsewhere: its inserts carry only quoted text, plain
// numbers and NULL, bound as values; any expression SQLite could evaluate
// (a sub-select, a function, a recursive query that never ends) is refused.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/EntityFixture.h"

namespace {

// A recursive query with no LIMIT, so evaluating it would never end; it is used both as a parse
// case and as the import that must not hang.
const char16_t kForever[] = u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c)";

CString PointWithName(const CString& name) {
  // The name is spliced in raw as the second value's SQL text: PointWithName(u"'P1'") gives
  // "insert into Point values(NULL,'P1',...".
  return CString(u"insert into Point values(NULL,") + name + u",'',0,0,0,0,0,0,0,1,0,'',0,-1);";
}

// Runs the import in a child process so that one that never returns fails
// the test at the deadline instead of hanging it. The child's exit status:
// 0 imported, 1 refused, -1 killed at the deadline.
int ImportWithin(const char16_t* script, const char16_t* data, std::chrono::seconds deadline) {
  // The import runs only in the child, with its own CPointManage; _exit hands 0 or 1 to the parent
  // without running the atexit handlers the child copied from the test process.
  const pid_t child = fork();
  if (child == 0) {
    CPointManage m;
    _exit(m.ImportScript(script, data) ? 0 : 1);
  }
  // A fork failure gives -2, apart from the three results named above.
  if (child < 0) return -2;
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls until it exits
  // or the deadline passes.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      // The blocking wait reaps the killed child so that no zombie is left behind.
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::yield();
  }
  // -3 covers a child that ended by a signal it was not sent here.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

}  // namespace

TEST(ScriptLiterals, OnlyQuotedTextPlainNumbersAndNullAreTaken) {
  // Each case is checked by IsScriptInsert alone, with no database. A sign before a number passes,
  // as -0.5000 in the Stakeout row shows, but a sign before quoted text, 1+1, adjacent strings,
  // several rows, an empty value and an empty list are all refused.
  const struct {
    CString statement;
    BOOL accepted;
  } cases[] = {
      {PointWithName(u"'P1'"), TRUE},
      {u"insert into Stakeout values(NULL,'x',1,'',-0.5000,-12.25,0.0000,0,-1,0,'', 0, 0, 0, 0, 0 )", TRUE},
      {PointWithName(kForever), FALSE},
      {PointWithName(u"upper('x')"), FALSE},
      {PointWithName(u"(select group_concat(name) from sqlite_master)"), FALSE},
      {PointWithName(u"'a'||'b'"), FALSE},
      {PointWithName(u"randomblob(1000000000)"), FALSE},
      {PointWithName(u"X'00'"), FALSE},
      {PointWithName(u"-'1'"), FALSE},
      {PointWithName(u"CURRENT_TIME"), FALSE},
      {u"insert into Covariance values('a',1+1,0,0,0,0,0,0,0,0);", FALSE},
      {u"insert into Covariance values('a',1,0,0,0,0,0,0,0,0),('b',1,0,0,0,0,0,0,0,0);", FALSE},
      {u"insert into Covariance values('a' 'b',1,0,0,0,0,0,0,0,0);", FALSE},
      {u"insert into Covariance values('a',,0,0,0,0,0,0,0,0);", FALSE},
      {u"insert into Covariance values();", FALSE},
  };
  // The statement is streamed as UTF-8 so that a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(CPointManage::IsScriptInsert(c.statement), c.accepted) << c.statement.ToUtf8();
}

// Two plain rows surround three expressions. The middle recursive query has LIMIT 3 and would
// finish, yet it is refused like the rest, and the import as a whole still succeeds.
TEST_F(SurveyTest, ScriptExpressionsAreRefusedAndARecursiveOneDoesNotHangTheImport) {
  std::string script;
  for (const CString& line :
       {PointWithName(u"'A'"), PointWithName(u"(select group_concat(name) from sqlite_master)"),
        PointWithName(u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 3) SELECT sum(x) FROM c)"),
        PointWithName(u"sqlite_version()"), PointWithName(u"'B'")})
    script += line.ToAnsi() + "\n";
  // Each statement is written in ANSI on its own line; binary mode keeps each "\n" as written.
  std::ofstream(Host("Proj/Data/mixed.RTK"), std::ios::binary) << script;
  CPointManage m;
  ASSERT_TRUE(m.ImportScript(u"\\Proj\\Data\\mixed.RTK", u"\\Proj\\Data\\Mixed.PD"));
  // Closed before the outside sqlite3 opens the same file.
  m.Close();
  int status = -1;
  // Only the literal rows arrive, in script order: "A,B".
  EXPECT_EQ(Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Mixed.PD") + " \"select group_concat(NAME, ',') from Point;\"",
                 &status),
            "A,B\n");

  std::ofstream(Host("Proj/Data/forever.RTK"), std::ios::binary) << PointWithName(u"'C'").ToAnsi() << "\n"
                                                                 << PointWithName(kForever).ToAnsi() << "\n";
  // The import runs in a child with a 20 s deadline: 0 means it finished and accepted the file,
  // and -1 would mean it hung on kForever.
  ASSERT_EQ(ImportWithin(u"\\Proj\\Data\\forever.RTK", u"\\Proj\\Data\\Forever.PD", std::chrono::seconds(20)), 0);
  // With one row the separator never shows, so "C" proves the plain row went in and the recursive
  // one was dropped.
  EXPECT_EQ(Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Forever.PD") + " \"select group_concat(NAME) from Point;\"",
                 &status),
            "C\n");
}
