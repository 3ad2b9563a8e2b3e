#pragma once
// Host functions that create ZIP archives from files and extract them.
// Every creation writes a new archive; extraction never writes outside its
// output folder.
#include <string>

namespace pasrun {
class TStringList;
}  // namespace pasrun

namespace pasrun::library {

// The one entry is named relative to Zipfile's folder; FileToZip's folder
// becomes the current folder.
void fileZipSingleFile(const std::string& zipfile, const std::string& fileToZip);
// The one entry has FileToZip's bare name; FileToZip's folder becomes the
// current folder.
void fileZipSingleFileMinusPath(const std::string& zipfile, const std::string& fileToZip);
// One entry per line of lst, named as by fileZipSingleFile.
void fileZipList(const std::string& zipfile, TStringList*& lst);
// Into zipFile's folder, which becomes the current folder.
void fileUnzipAll(const std::string& zipFile);
// Into OutDir, created with its missing levels first.
void fileUnzipAllToPath(const std::string& zipFile, const std::string& outDir);

}  // namespace pasrun::library
