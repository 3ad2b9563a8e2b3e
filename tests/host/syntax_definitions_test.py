#!/usr/bin/env python3
"""The editor syntax definitions: the KSyntaxHighlighting XML is well formed
and has the elements the library requires; the TextMate grammar is JSON with
its required keys; both know every reserved word of the tokenizer."""
import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

root = pathlib.Path(sys.argv[1])
failures = []

tokenizer = (root / "src/compiler/tokenizer.cpp").read_text()
reserved = {w.lower() for w in re.findall(r'\{"([A-Z]+)", tk', tokenizer)}

language = ET.parse(root / "share/syntax/pasrun.xml").getroot()
if language.tag != "language":
    failures.append("root element is not <language>")
for attribute in ("name", "section", "extensions", "version", "kateversion"):
    if not language.get(attribute):
        failures.append(f"<language> lacks {attribute}")
highlighting = language.find("highlighting")
if highlighting is None or highlighting.find("contexts") is None or highlighting.find("itemDatas") is None:
    failures.append("<highlighting> needs <contexts> and <itemDatas>")
else:
    attributes = {d.get("name") for d in highlighting.find("itemDatas")}
    for context in highlighting.find("contexts"):
        if context.get("attribute") not in attributes:
            failures.append(f"context {context.get('name')} uses an undefined attribute")
    words = {item.text.strip().lower() for item in highlighting.iter("item")}
    if reserved - words:
        failures.append(f"XML lacks reserved words {sorted(reserved - words)}")

grammar = json.loads((root / "share/syntax/pasrun.tmLanguage.json").read_text())
for key in ("name", "scopeName", "patterns", "repository"):
    if key not in grammar:
        failures.append(f"grammar lacks {key}")
keywords = grammar.get("repository", {}).get("keywords", {}).get("patterns", [{}])[0].get("match", "")
missing = [w for w in reserved if not re.search(rf"\b{w}\b", keywords)]
if missing:
    failures.append(f"grammar lacks reserved words {sorted(missing)}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
