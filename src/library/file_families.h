#pragma once
// The host function families for files and folders, compression and
// archives, Base64, Blowfish and checksums, and INI files, each in its
// registration order.
#include "bridge/host_function.h"

namespace pasrun::library {

HostFunctionFamily directoryFunctions();  // dirCreate … dirMaster
HostFunctionFamily cipherFunctions();     // bfEncrypt, bfDecrypt, base64Encode, base64Decode
HostFunctionFamily zlibFileFunctions();   // fileDecompress, fileCompress
HostFunctionFamily fileFunctions();       // fileExists … fileSize
HostFunctionFamily checksumFunctions();   // fileCRC32, fileMD5, fileSHA1
HostFunctionFamily archiveFunctions();    // fileZipSingleFile … fileGZipCompress
HostFunctionFamily iniFunctions();        // iniReadString … iniReadBoolean

}  // namespace pasrun::library
