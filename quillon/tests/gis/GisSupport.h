// Helpers of the feature-model tests: dictionary files written as bytes,
// the independent Python reader, and a dump of the model in its words.
#pragma once

#include <filesystem>
#include <string>

#include "gis/EntityDictionary.h"

namespace gistest {

std::string ReadBytes(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const std::string& bytes);
// The declaration line and the body converted to GBK.
std::string GbkDocument(const std::u16string& body);
// The fixture dictionary of every kind (tools/xdic/fixture.xml) as GBK bytes.
std::string FixtureBytes();
CString HostPath(const std::filesystem::path& p);
// The Python reader's canonical lines of a file; "" with *ok false when it
// rejects the file (its message in *error).
std::string PythonDump(const std::filesystem::path& file, bool* ok, std::string* error = nullptr);
// The same canonical lines made from the model.
std::string ModelDump(const CEntityDictionary& d);
// xmllint --noout: true when it accepts the file.
bool XmllintAccepts(const std::filesystem::path& file, std::string* output = nullptr);

}  // namespace gistest
