#!/usr/bin/env python3
"""Reads the program's displayed texts with a German spell checker.

Collects what a person reads: the double-quoted string literals of the program's sources (not tests,
benchmarks or tools) that read as words (a text of several words, or one word that reads as a caption,
button, menu entry or abbreviation, not an identifier, path, key or format), and the data files whose
texts are shown or printed on labels (the German nutrient terms, the hazard statements with their
parameter hints, the desktop's entries). Runs the words through `hunspell -d de_DE -l` and prints each
unknown word with the places it occurs; a hyphenated word is read part by part. The hazard statements'
own break marks are checked against the German hyphenation patterns: a mark the patterns do not have
is a slip unless the allowed list holds the marked word.
Needs the Debian packages hunspell, hunspell-de-de, libhyphen0 and hyphen-de.

Usage: tools/spellcheck-texts.py [--words-only]
       tools/spellcheck-texts.py --check ALLOWED   exits 1 when a word is neither known to the dictionary nor a line
                                                   of ALLOWED (the names, terms and abbreviations kept as they are;
                                                   lines starting with # are comments), or a break mark is wrong
Options: --hyphenation DIC (default /usr/share/hyphen/hyph_de_DE.dic), --hyphen-library LIB (default libhyphen.so.0)
"""
import collections
import ctypes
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
# One word that a person reads: a caption or entry ("&Ausschneiden", "Abbrechen", "Breite:", "Weiter ..."),
# or an abbreviation ("horiz.").
ONE_WORD = re.compile(r"^&?[A-ZÄÖÜ][A-Za-zÄÖÜäöüß&-]*[a-zäöüß](?::| \.\.\.|[.!?])?$|^[a-zäöüß]+\.$")
# Names in code: a prefix of capitals before a word (CBFarbe, PMFeld) or a capital inside a word (FCurrent).
IDENTIFIER = re.compile(r"^[A-Z]{2,}[a-z]|[a-z][A-Z]")
# Machine notations: PDF names and operators, RTF, outline notation, regular expressions.
NOTATION = re.compile(r"^(?:/|\\\\|\{\\\\rtf|\^|none \||rect |whole \||[a-z-]+: |\s+\w+\(\w+\.)")
# Where a one-word literal is a key, not a text: a property, ini or option name, a compared token.
KEY_CONTEXT = re.compile(r"(?:Prop\w*|Read\w*|Write\w*|SameText|compare|FileInfos|ObjectName|[Pp]roperty)\((?:[^()]*,\s*)?"
                         r"(?:QStringLiteral\(|QLatin1String\()?$|\bconst QString S[A-Z]\w* = QStringLiteral\($|"
                         r"\w+ == $|Prefix \+ QStringLiteral\($")
# Character literals that hold a double quote, and a comment at the end of a line.
QUOTE_CHAR = re.compile(r"'\\?\"'")
# Sources whose literals are protocol or file syntax only.
NOT_SHOWN = {"platform/printing/PdfCompactionFile.cpp", "platform/net/HttpClient.cpp"}
# Sources whose table rows open with a text of another program or language that the row's German text
# stands for (the barcode library's messages, the colour table's English names): the first literal of
# such a row, wherever the file holds it, is not shown.
TRANSLATION_TABLES = {"fields/barcode/Barcode.cpp", "foundation/styles/ColorNames.cpp"}
BREAK_MARK = "\u00a6"


def without_comment(line):
    """The line up to a "//" that stands outside a string literal."""
    inside = False
    i = 0
    while i < len(line):
        c = line[i]
        if inside and c == "\\":
            i += 2
            continue
        if c == '"':
            inside = not inside
        elif not inside and line.startswith("//", i):
            return line[:i]
        i += 1
    return line


def source_literals():
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                relative = os.path.relpath(path, ROOT)
                if relative in NOT_SHOWN:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.read().split("\n")
                # the other program's texts, wherever the file names them
                foreign = set()
                if relative in TRANSLATION_TABLES:
                    for line in lines:
                        if line.strip().startswith('{"'):
                            foreign.add(LITERAL.search(line).group(1))
                for number, line in enumerate(lines, 1):
                    stripped = line.strip()
                    if stripped.startswith(("#include", "//")) or '"' not in line:
                        continue
                    code = without_comment(QUOTE_CHAR.sub("' '", line))
                    found = list(LITERAL.finditer(code))
                    row = relative in TRANSLATION_TABLES and stripped.startswith('{"')
                    for index, m in enumerate(found):
                        text = m.group(1)
                        if NOTATION.match(text) or (index == 0 if row else text in foreign):
                            continue
                        if " " not in text.replace(" ...", "") and (NOT_TEXT.match(text) or not re.search(r"[äöüÄÖÜß]", text)):
                            # one token without a space: a key or name unless it reads as a caption
                            if (not ONE_WORD.match(text) or IDENTIFIER.search(text) or
                                    KEY_CONTEXT.search(code[:m.start()])):
                                continue
                        yield relative, number, text


def data_rows(relative):
    with open(os.path.join(ROOT, relative), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield number, line.split("\t")


def data_texts():
    """The texts of the data files that are shown or printed: (file, line, text)."""
    nutrients = "resources/nutrition/NWKBegriffe.tsv"
    for number, cells in data_rows(nutrients):
        if len(cells) >= 4 and cells[1] == "1":  # the German terms
            yield nutrients, number, cells[3]
    phrases = "fields/hazard/data/phrases_de.tsv"
    for number, cells in data_rows(phrases):
        if number > 1:
            for text in cells[3:6]:
                yield phrases, number, text.replace("%s", " ")
    marked = "fields/hazard/data/marked_de.tsv"
    for number, cells in data_rows(marked):
        if number > 1 and len(cells) >= 2:
            yield marked, number, cells[1].replace(BREAK_MARK, "").replace("%s", " ")
    desktop = "resources/desktop/tagora.desktop.in"
    for number, cells in data_rows(desktop):
        key, _, value = cells[0].partition("=")
        if key in ("Name", "GenericName", "Comment"):
            yield desktop, number, value
    mime = "resources/desktop/tagora.xml"
    for number, cells in data_rows(mime):
        m = re.search(r"<comment>(.*)</comment>", cells[0])
        if m:
            yield mime, number, m.group(1)


class Hyphenation:
    """The break points of the German hyphenation patterns, through libhyphen."""

    def __init__(self, library, patterns):
        self.lib = ctypes.CDLL(library)
        self.lib.hnj_hyphen_load.restype = ctypes.c_void_p
        self.lib.hnj_hyphen_load.argtypes = [ctypes.c_char_p]
        self.lib.hnj_hyphen_hyphenate2.argtypes = [
            ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
            ctypes.POINTER(ctypes.POINTER(ctypes.c_char_p)), ctypes.POINTER(ctypes.POINTER(ctypes.c_int)),
            ctypes.POINTER(ctypes.POINTER(ctypes.c_int))]
        self.dic = self.lib.hnj_hyphen_load(patterns.encode())
        if not self.dic:
            raise SystemExit(f"the hyphenation patterns {patterns} cannot be read")

    def points(self, word):
        """The offsets at which word may break (a break before word[i] is offset i)."""
        latin = word.lower().encode("latin-1")
        n = len(latin)
        hyphens = ctypes.create_string_buffer(n + 5)
        hyphenated = ctypes.create_string_buffer(2 * n + 10)
        rep = ctypes.POINTER(ctypes.c_char_p)()
        pos = ctypes.POINTER(ctypes.c_int)()
        cut = ctypes.POINTER(ctypes.c_int)()
        self.lib.hnj_hyphen_hyphenate2(self.dic, latin, n, hyphens, hyphenated, ctypes.byref(rep), ctypes.byref(pos),
                                       ctypes.byref(cut))
        return {i + 1 for i in range(n - 1) if hyphens.raw[i] & 1}


def marked_statement_words():
    for number, cells in data_rows("fields/hazard/data/marked_de.tsv"):
        if number > 1 and len(cells) >= 2:
            yield from re.findall(r"[A-Za-zÄÖÜäöüß" + BREAK_MARK + "]+", cells[1])


def wrong_breaks(hyphenation, allowed):
    """The hazard statements' own marks that break a word where the patterns do not, unless allowed."""
    marked = "fields/hazard/data/marked_de.tsv"
    for number, cells in data_rows(marked):
        if number == 1 or len(cells) < 2:
            continue
        for word in re.findall(r"[A-Za-zÄÖÜäöüß" + BREAK_MARK + "]+", cells[1]):
            if BREAK_MARK not in word or word in allowed:
                continue
            plain = word.replace(BREAK_MARK, "")
            own, letters = set(), 0
            for c in word:
                if c == BREAK_MARK:
                    own.add(letters)
                else:
                    letters += 1
            if own - hyphenation.points(plain):
                german = hyphenation.points(plain)
                shown = "".join(("-" if i in german else "") + c for i, c in enumerate(plain))
                yield f"{marked}:{number}", word, shown


def option(name, default):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    texts = list(source_literals()) + list(data_texts())
    # Each word a person reads, with the forms that make it right: a part of a hyphenated compound is
    # read alone, also without the joining "s" ("Portions-Text"), and a word after a hyphen that
    # continues a compound of the text before it ("oder -ausschlag") also with a capital.
    words = collections.defaultdict(list)
    forms = {}
    for path, number, text in texts:
        # a hyphen at a hand-set line break joins the word; "&" marks a menu's access key inside a word
        plain = re.sub(r"-(?:\\r)?\\n(?=[a-zäöüß])|&(?=\w)", "", text)
        plain = re.sub(r"\\[nrt]|%[0-9]*[a-zA-Z]|<[^>]*(?:>|$)|\S+@\S+|https?://\S+", " ", plain)
        for m in WORD.finditer(plain):
            compound = m.group()
            parts = compound.split("-")
            for i, w in enumerate(parts):
                # a short word in capitals is an abbreviation; a longer one is read as a word ("SERIAL" is
                # English), unless the allowed list holds it (a name such as "GTIN")
                if len(w) < 3 or (w.isupper() and len(w) < 4) or re.search(r"[a-z][A-Z]", w):
                    continue
                right = {w, compound}
                if w.isupper():
                    right.add(w.capitalize())
                if len(parts) > 1 and w.endswith("s"):
                    right.add(w[:-1])
                if i == 0 and m.start() > 0 and plain[m.start() - 1] == "-":
                    right.add(w[0].upper() + w[1:])
                words[w].append(f"{path}:{number}")
                forms.setdefault(w, set()).update(right)
    every = sorted({f for fs in forms.values() for f in fs})
    out = set(subprocess.run(["hunspell", "-d", "de_DE", "-l"], input="\n".join(every), capture_output=True,
                             text=True, check=True).stdout.split())
    unknown = sorted((w for w, fs in forms.items() if fs <= out), key=str.lower)
    if "--check" in sys.argv:
        path = option("--check", None)
        with open(path, encoding="utf-8") as f:
            allowed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        hyphenation = Hyphenation(option("--hyphen-library", "libhyphen.so.0"),
                                  option("--hyphenation", "/usr/share/hyphen/hyph_de_DE.dic"))
        breaks = list(wrong_breaks(hyphenation, allowed))
        marked_words = {w for w in allowed if BREAK_MARK in w}
        wrong = [w for w in unknown if w not in allowed]
        stale = sorted((allowed - marked_words) - set(unknown) | marked_words - set(marked_statement_words()),
                       key=str.lower)
        print(f"texts read: {len(texts)}, distinct words: {len(words)}, not in the dictionary: {len(unknown)}, "
              f"allowed: {len(allowed)}, misspelt: {len(wrong)}, wrong break marks: {len(breaks)}")
        for w in wrong:
            print(f"unknown word \"{w}\" in {' '.join(words[w][:5])}: mend the text or add the word to {path}")
        for where, word, german in breaks:
            print(f"break mark in \"{word}\" at {where} is not where German breaks the word ({german}): mend "
                  f"the mark, or add the marked word to {path}")
        for w in stale:
            print(f"allowed word \"{w}\" no longer occurs: remove it from {path}")
        sys.exit(1 if wrong or stale or breaks else 0)
    print(f"texts read: {len(texts)}, distinct words: {len(words)}, unknown: {len(unknown)}", file=sys.stderr)
    for w in unknown:
        if "--words-only" in sys.argv:
            print(w)
        else:
            print(f"{w}\t{len(words[w])}\t{' '.join(words[w][:3])}")


if __name__ == "__main__":
    main()
