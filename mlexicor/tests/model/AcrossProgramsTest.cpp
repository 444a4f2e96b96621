// A dictionary written by one program reads and writes the same in the
// other: each program's model copies the file through its own classes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EntityDictionary.h"
#include "platform/CodePage.h"
#include "platform/testing/Paths.h"

namespace fs = std::filesystem;
using platform::testing::RunCommand;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, so a
// missing output shows up as a mismatch.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin"; }

// Runs a copy helper; its exit status.
int Copy(const char* program, const fs::path& in, const fs::path& out) {
  // A missing helper records a non-fatal failure and returns -1, so the caller's ASSERT_EQ(..., 0)
  // ends the test.
  fs::path exe = BinDir() / program;
  if (!fs::exists(exe)) {
    ADD_FAILURE() << exe << " is missing: build the tools";
    return -1;
  }
  int status = -1;
  // The paths are single-quoted because the command runs through the shell.
  RunCommand("'" + exe.string() + "' '" + in.string() + "' '" + out.string() + "'", &status);
  return status;
}

// The UTF-8 source XML is turned into GBK and given the same GB2312 declaration and CRLF that the
// model writes (see the empty dictionary below), so both helpers start from a file like one they
// would write.
fs::path Fixture(const fs::path& dir) {
  std::string body = ReadBytes(platform::testing::SourceDir() / "tools/xdic/fixture.xml");
  std::string bytes = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n" +
                      platform::ToMultiByte(platform::FromUtf8(body), CP_GBK);
  fs::path p = dir / "fixture.xdic";
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

std::string PythonDump(const fs::path& file) {
  int status = -1;
  // Stderr is merged into the output, so a reader traceback appears in the failure message.
  std::string out = RunCommand("python3 '" +
                                   (platform::testing::SourceDir() / "tools/xdic/xdic_reader.py").string() +
                                   "' '" + file.string() + "' 2>&1",
                               &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

}  // namespace

TEST(AcrossPrograms, QuillonAndMlexicorWriteTheSameBytes) {
  platform::testing::TempDir dir;
  fs::path fixture = Fixture(dir.path());
  // Written by Quillon, then read and written by MLexicor.
  ASSERT_EQ(Copy("xdic_copy_quillon", fixture, dir / "q.xdic"), 0);
  ASSERT_EQ(Copy("xdic_copy_mlexicor", dir / "q.xdic", dir / "qm.xdic"), 0);
  // Reading and rewriting the other program's output must change no byte.
  EXPECT_EQ(ReadBytes(dir / "qm.xdic"), ReadBytes(dir / "q.xdic"));
  // And the other way round.
  ASSERT_EQ(Copy("xdic_copy_mlexicor", fixture, dir / "m.xdic"), 0);
  ASSERT_EQ(Copy("xdic_copy_quillon", dir / "m.xdic", dir / "mq.xdic"), 0);
  EXPECT_EQ(ReadBytes(dir / "mq.xdic"), ReadBytes(dir / "m.xdic"));
  // This compares the two first copies: both programs, starting from the same fixture, must write
  // identical bytes.
  EXPECT_EQ(ReadBytes(dir / "m.xdic"), ReadBytes(dir / "q.xdic"));

  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint (package libxml2-utils) is missing";
  // xmllint --noout exits non-zero when a file is not well-formed XML.
  for (const char* name : {"q.xdic", "m.xdic"}) {
    int status = -1;
    std::string out = RunCommand("xmllint --noout '" + (dir / name).string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << name << ": " << out;
  }
  // Equal dumps from the independent reader show that the copy lost no value of the fixture.
  EXPECT_EQ(PythonDump(dir / "m.xdic"), PythonDump(fixture));

  // MLexicor's model holds every value of the fixture.
  CEntityDictionary d;
  ASSERT_TRUE(d.Load(CString::FromUtf8((dir / "q.xdic").string())));
  // The fixture holds three entities; in the first, attribute 1 is numeric and attribute 7 is the
  // step menu with three items over three steps.
  ASSERT_EQ(d.GetCount(), 3);
  auto height = std::dynamic_pointer_cast<CEntityAttribute_Numeric>(d.GetAt(0)->GetAttribute(1));
  ASSERT_NE(height, nullptr);
  EXPECT_DOUBLE_EQ(height->dDefault, 2.5);
  EXPECT_DOUBLE_EQ(height->dStep, 0.5);
  EXPECT_DOUBLE_EQ(height->dMin, -0.5);
  EXPECT_EQ(height->strUnit, CString(u"米"));
  auto place = std::dynamic_pointer_cast<CEntityAttribute_StepRelationShipMenu>(d.GetAt(0)->GetAttribute(7));
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->arrItems.GetSize(), 3);
  EXPECT_EQ(place->nTotalStep, 3);
}

// An entity of type 3 writes its ENTITY_TYPE but no ENTITY_STYLE element.
TEST(AcrossPrograms, FeatureOfAnotherTypeWritesNoStyle) {
  platform::testing::TempDir dir;
  CEntityDictionary d;
  auto e = std::make_shared<CEntity>();
  e->strName = u"Tree";
  e->nType = 3;
  d.Add(e);
  ASSERT_TRUE(d.Save(CString::FromUtf8((dir / "t.xdic").string())));
  std::string bytes = ReadBytes(dir / "t.xdic");
  EXPECT_EQ(bytes.find("ENTITY_STYLE"), std::string::npos);
  EXPECT_NE(bytes.find("<ENTITY_TYPE>3</ENTITY_TYPE>"), std::string::npos);
  // An empty dictionary: HEAD with VERSION and an empty TIP, no ENTITY.
  CEntityDictionary empty;
  ASSERT_TRUE(empty.Save(CString::FromUtf8((dir / "e.xdic").string())));
  // Exact bytes: CRLF after every line, with VERSION and TIP written as empty elements even when
  // nothing is set.
  EXPECT_EQ(ReadBytes(dir / "e.xdic"),
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<LEXICOR>\r\n<HEAD>\r\n<VERSION/>\r\n<TIP/>\r\n</HEAD>\r\n"
            "</LEXICOR>\r\n");
}
