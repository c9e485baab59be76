#!/usr/bin/env python3
"""Reads the program's displayed texts with a German spell checker.

Collects the double-quoted string literals of the program's sources (not tests, benchmarks or tools) that
read as words for a person (at least one letter run of three or more, not an identifier, path, key or
format), runs them through `hunspell -d de_DE -l` and prints each unknown word with the places it occurs.
Needs the Debian packages hunspell and hunspell-de-de.

Usage: tools/spellcheck-texts.py [--words-only]
       tools/spellcheck-texts.py --check ALLOWED   exits 1 when a word is neither known to the dictionary nor a line
                                                   of ALLOWED (the names, terms and abbreviations kept as they are;
                                                   lines starting with # are comments)
"""
import collections
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["platform", "foundation", "drawing", "fills", "fields", "document", "workspace", "shapes", "text",
           "ui", "variables", "pictures", "app"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
WORD = re.compile(r"[A-Za-zÄÖÜäöüßéÉ]+(?:-[A-Za-zÄÖÜäöüßéÉ]+)*")
# Literals that are not read by a person: identifiers, keys, paths, MIME types, formats.
NOT_TEXT = re.compile(r"^[A-Za-z0-9_.:/\\%-]*$|^[a-z]+/[a-z0-9.+-]+$|^#include")
# Machine notations: PDF names and operators, RTF, outline notation, regular expressions.
NOTATION = re.compile(r"^(?:/|\\\\|\{\\\\rtf|\^|none \||rect )")
# Sources whose literals are protocol or file syntax only.
NOT_SHOWN = {"platform/printing/PdfCompactionFile.cpp", "platform/net/HttpClient.cpp"}


def literals():
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                if os.path.relpath(path, ROOT) in NOT_SHOWN:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        stripped = line.strip()
                        if stripped.startswith(("#include", "//")) or '"' not in line:
                            continue
                        code = line.split("//")[0] if '"' not in line.split("//")[0][-1:] else line
                        for m in LITERAL.finditer(line):
                            text = m.group(1)
                            if NOTATION.match(text):
                                continue
                            if " " not in text and (NOT_TEXT.match(text) or not re.search(r"[äöüÄÖÜß]", text)):
                                # one token without a space: a key or name unless it holds German letters
                                if not re.match(r"^[A-ZÄÖÜ][a-zäöüß]{3,}:?$", text):
                                    continue
                            yield os.path.relpath(path, ROOT), number, text


def main():
    texts = list(literals())
    words = collections.defaultdict(list)
    for path, number, text in texts:
        # a hyphen at a hand-set line break joins the word; "&" marks a menu's access key inside a word
        plain = re.sub(r"-(?:\\r)?\\n(?=[a-zäöüß])|&(?=\w)", "", text)
        plain = re.sub(r"\\[nrt]|%[0-9]*[a-zA-Z]", " ", plain)
        for w in WORD.findall(plain):
            if len(w) >= 3 and not w.isupper() and not re.search(r"[a-z][A-Z]", w):
                words[w].append(f"{path}:{number}")
    out = subprocess.run(["hunspell", "-d", "de_DE", "-l"], input="\n".join(words), capture_output=True,
                         text=True, check=True).stdout.split()
    unknown = sorted(set(out), key=str.lower)
    if "--check" in sys.argv:
        path = sys.argv[sys.argv.index("--check") + 1]
        with open(path, encoding="utf-8") as f:
            allowed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        wrong = [w for w in unknown if w not in allowed]
        stale = sorted(allowed - set(unknown), key=str.lower)
        print(f"texts read: {len(texts)}, distinct words: {len(words)}, not in the dictionary: {len(unknown)}, "
              f"allowed: {len(allowed)}, misspelt: {len(wrong)}")
        for w in wrong:
            print(f"unknown word \"{w}\" in {' '.join(words[w][:5])}: mend the text or add the word to {path}")
        for w in stale:
            print(f"allowed word \"{w}\" no longer occurs: remove it from {path}")
        sys.exit(1 if wrong or stale else 0)
    print(f"texts read: {len(texts)}, distinct words: {len(words)}, unknown: {len(unknown)}", file=sys.stderr)
    for w in unknown:
        if "--words-only" in sys.argv:
            print(w)
        else:
            print(f"{w}\t{len(words[w])}\t{' '.join(words[w][:3])}")


if __name__ == "__main__":
    main()
