#pragma once
// Host functions that compress and decompress single files: zlib streams,
// gzip files and bzip2 streams, file to file.
#include <string>

namespace pasrun::library {

// One zlib stream (header and trailer) at level 9; nothing when fname is missing.
void fileCompress(const std::string& fname, const std::string& outFile);
// Throws HostError for a missing input or a damaged stream.
void fileDecompress(const std::string& fname, const std::string& outFile);
// Writes fname + ".gz" (level 9, filtered strategy); nothing when fname is missing.
void fileGZipCompress(const std::string& fname);
// Restores the file from its ".gz" form and makes fname's folder the current
// folder. Failures to open show a message and return; read and write failures
// (a damaged stream) throw HostError. The restored file replaces the old one
// only when complete.
void fileGZipDecompress(const std::string& fname);
// False when inFile is missing or is not a bzip2 stream.
bool fileBZipDecompress(const std::string& inFile, const std::string& outFile);

// Where fileGZipDecompress shows its messages; the GUI layer installs its
// message box. By default the text and a line feed go to standard output.
void setCompressionMessageHandler(void (*show)(const std::string& text));

}  // namespace pasrun::library
