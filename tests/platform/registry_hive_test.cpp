/*
 * Checks the registry store in both directions: parse turns REGEDIT4 text into a tree of keys,
 * findKey and createKey reach into it, and text() writes it out again. Whole texts are compared,
 * so order, spelling and line endings count too. Names are found whatever their case but written
 * as first spelled. No hive is shared between tests, but within one test later texts depend on the
 * earlier changes.
 */
#include "platform/registry_hive.h"

#include <gtest/gtest.h>

#include <string>

namespace pasrun::platform {
namespace {

// Everything the store writes, in the form it writes it.
constexpr std::string_view kCanonical =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER]\r\n"
    "\"AtTheRoot\"=\"r\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Vendor App]\r\n"
    "@=\"default\"\r\n"
    "\"Quoted \\\"name\\\"\"=\"C:\\\\path\\\\with \\\"quotes\\\"\"\r\n"
    "\"Empty\"=\"\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Minus\"=dword:ffffffff\r\n"
    "\"Lines\"=hex(1):61,0d,0a,62,00\r\n"
    "\"Path\"=hex(2):25,54,45,4d,50,25,00\r\n"
    "\"Blob\"=hex:00,ff,10\r\n"
    "\"Dword bytes\"=hex(4):01,02,00,00\r\n"
    "\"Nothing\"=hex:\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Vendor App\\Sub]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
    "\"ü-ß\"=\"ünïcödé\"\r\n"
    "\r\n";

TEST(RegistryHive, ItsOwnTextReadsBackByteForByte) {
  std::optional<RegistryHive> hive = RegistryHive::parse(kCanonical, RegistryRoot::kCurrentUser);
  ASSERT_TRUE(hive);
  EXPECT_EQ(hive->text(), kCanonical);

  // The path differs in case from the stored one, yet name() still gives the stored spelling.
  RegistryKey* key = hive->findKey("software\\VENDOR APP");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->name(), "Vendor App");
  // The empty name reaches the default value, which the text writes as @.
  EXPECT_EQ(key->findValue("")->asText(), "default");
  EXPECT_EQ(key->findValue("quoted \"NAME\"")->asText(), "C:\\path\\with \"quotes\"");
  EXPECT_EQ(key->findValue("count")->asInteger(), 42);
  // ffffffff is read as a signed 32-bit number, hence -1 and not 4294967295.
  EXPECT_EQ(key->findValue("Minus")->asInteger(), -1);
  // The bytes 61,0d,0a,62,00 give "a", CR, LF, "b"; the closing zero is not part of the text.
  EXPECT_EQ(key->findValue("Lines")->asText(), "a\r\nb");
  EXPECT_EQ(key->findValue("Path")->asText(), "%TEMP%");
  // The lowest byte comes first: 01,02,00,00 is 1 + 2 * 256 = 513, or 0x201.
  EXPECT_EQ(key->findValue("Dword bytes")->asInteger(), 0x201);
  // Reading a value as the wrong kind gives no result instead of a conversion.
  EXPECT_FALSE(key->findValue("Blob")->asText());
  EXPECT_FALSE(key->findValue("Blob")->asInteger());
  EXPECT_FALSE(key->findValue("Count")->asText());
  EXPECT_FALSE(key->findValue("Path")->asInteger());
  EXPECT_EQ(hive->rootKey().findValue("atTheRoot")->asText(), "r");
}

TEST(RegistryHive, ChangesAreWrittenInTreeOrderWithTheFirstSpelling) {
  RegistryHive hive(RegistryRoot::kLocalMachine);
  // An empty root key gets no section of its own, so only the header and a blank line remain.
  EXPECT_EQ(hive.text(), "REGEDIT4\r\n\r\n");
  ASSERT_TRUE(hive.createKey("Software\\B"));
  // One backslash at either end is ignored, and SOFTWARE leads to the Software key made by the
  // call before.
  RegistryKey* a = hive.createKey("\\SOFTWARE\\A\\");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->setString("Value", "1"));
  EXPECT_TRUE(a->setInteger("Other", 7));
  // A line break cannot stand in a quoted string, so this value is written as hex(1) bytes with a
  // closing zero.
  EXPECT_TRUE(a->setString("VALUE", "line\nbreak"));  // keeps "Value" and its place
  ASSERT_TRUE(hive.createKey("software\\b\\Deeper"));
  // Each key is followed by its subkeys, and siblings keep the order of creation: B and its later
  // subkey Deeper come before A, which is not sorted to the front.
  EXPECT_EQ(hive.text(),
            "REGEDIT4\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\B]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\B\\Deeper]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
            "\"Value\"=hex(1):6c,69,6e,65,0a,62,72,65,61,6b,00\r\n"
            "\"Other\"=dword:00000007\r\n\r\n");

  EXPECT_FALSE(hive.deleteKey("Software\\B"));  // it has a subkey
  EXPECT_TRUE(hive.deleteKey("software\\b\\deeper"));
  // The same call that failed above succeeds once the subkey is gone; a repeat fails because the
  // key no longer exists. The empty path means the root, which cannot be deleted.
  EXPECT_TRUE(hive.deleteKey("Software\\B"));
  EXPECT_FALSE(hive.deleteKey("Software\\B"));
  EXPECT_FALSE(hive.deleteKey(""));
  // The pointer was taken before the sibling B was deleted, so it has to stay valid when other
  // keys go.
  EXPECT_TRUE(a->deleteValue("other"));
  EXPECT_FALSE(a->deleteValue("other"));
  EXPECT_EQ(hive.text(),
            "REGEDIT4\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software]\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
            "\"Value\"=hex(1):6c,69,6e,65,0a,62,72,65,61,6b,00\r\n\r\n");
}

TEST(RegistryHive, PathsThatNameNoKey) {
  RegistryHive hive(RegistryRoot::kCurrentUser);
  using namespace std::literals;
  // The sv suffix keeps the zero byte in "a\0b"; as a plain C string it would be just "a", a valid
  // path. The other paths have an empty part or a control character.
  for (std::string_view path : {"a\\\\b"sv, "\\\\a"sv, "a\0b"sv, "a\tb"sv, "a\\\nb"sv})
    EXPECT_FALSE(hive.createKey(path)) << path;
  // A key name may have 255 characters; one more is refused.
  EXPECT_FALSE(hive.createKey(std::string(256, 'k')));
  EXPECT_TRUE(hive.createKey(std::string(255, 'k')));
  EXPECT_EQ(hive.createKey(""), &hive.rootKey());
  EXPECT_EQ(hive.createKey("\\"), &hive.rootKey());
  EXPECT_FALSE(hive.findKey("missing"));
  RegistryKey* key = hive.createKey("k");
  EXPECT_FALSE(key->setString("bad\nname", "x"));
  EXPECT_FALSE(key->setInteger(std::string(16384, 'v'), 1));
}

TEST(RegistryHive, FilesWrittenByHandAreRead) {
  // Gathers what editors and people may leave in such a file: a byte order mark, a blank line
  // before the header, comments, LF or CR alone as line ends, spaces around names and values, and
  // hex bytes continued after a backslash.
  constexpr std::string_view kByHand =
      "\xEF\xBB\xBF\n"
      "REGEDIT4\n"
      "; a comment\n"
      "[hkey_current_user\\Software\\X]\n"
      "  \"a\" = \"1\"  \n"
      "\"n\"=DWORD:FF\n"
      "\"long\"=hex:01,02,\\\n"
      "  03,04\n"
      "[HKEY_CURRENT_USER\\Software\\X]\r"
      "\"a\"=\"2\"\r";
  std::optional<RegistryHive> hive = RegistryHive::parse(kByHand, RegistryRoot::kCurrentUser);
  ASSERT_TRUE(hive);
  // The repeated section joins the first, so "a" becomes "2" but keeps its place. The parent key
  // Software, absent from the input, gets its own section.
  EXPECT_EQ(hive->text(),
            "REGEDIT4\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\X]\r\n"
            "\"a\"=\"2\"\r\n"
            "\"n\"=dword:000000ff\r\n"
            "\"long\"=hex:01,02,03,04\r\n\r\n");
  // A text with nothing in it is an empty hive, not a damaged one, even without the header.
  EXPECT_TRUE(RegistryHive::parse("", RegistryRoot::kUsers));
  EXPECT_TRUE(RegistryHive::parse("\r\n\r\n", RegistryRoot::kUsers));
}

TEST(RegistryHive, DamagedTextsAreRefused) {
  // HKEY_CURRENT_USERS begins with the right root name, so comparing only the beginning would let
  // it through. The forms with a minus sign, which ask for a deletion, are refused as well. A
  // dword takes at most 8 digits and a hex byte needs exactly two.
  const std::string_view kDamaged[] = {
      "not a registry\r\n",
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a]\r\n",
      "REGEDIT4\r\n\"v\"=\"before any key\"\r\n",
      "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n",  // another root
      "REGEDIT4\r\n[HKEY_CURRENT_USERS\\Software]\r\n",
      "REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\\\Software]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a\\\\b]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=\"unterminated\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=\"bad \\n escape\"\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=\"x\" trailing\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=-\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=dword:\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=dword:123456789\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=dword:12g4\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=hex:1,02\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=hex:01,,02\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=hex(z):01\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"=text\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"v\"\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\n\"\"=\"empty name is written @\"\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\a]\r\nstray line\r\n",
  };
  // One bad line makes the whole parse fail; no partly filled hive comes back.
  for (std::string_view text : kDamaged) EXPECT_FALSE(RegistryHive::parse(text, RegistryRoot::kCurrentUser)) << text;
}

TEST(RegistryHive, RootNumbers) {
  EXPECT_EQ(registryRootFromNumber(0), RegistryRoot::kClassesRoot);
  EXPECT_EQ(registryRootFromNumber(1), RegistryRoot::kLocalMachine);
  EXPECT_EQ(registryRootFromNumber(2), RegistryRoot::kCurrentUser);
  EXPECT_EQ(registryRootFromNumber(3), RegistryRoot::kUsers);
  EXPECT_EQ(registryRootFromNumber(4), RegistryRoot::kCurrentConfig);
  // Numbers outside 0 to 4 fall back to the current user's root instead of failing.
  for (int32_t other : {5, 7, -1, INT32_MIN, INT32_MAX})
    EXPECT_EQ(registryRootFromNumber(other), RegistryRoot::kCurrentUser) << other;
  EXPECT_EQ(registryRootName(RegistryRoot::kCurrentConfig), "HKEY_CURRENT_CONFIG");
}

}  // namespace
}  // namespace pasrun::platform
