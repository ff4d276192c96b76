#!/usr/bin/python3
"""Cuts the interface's own face out of Noto Sans CJK SC: only the characters our texts use.

The interface draws a few hundred distinct characters; the full face holds 65,000 glyphs in 17 MB a
weight. Drawn from the full face, every glyph the first page shows pulls its own stretch of the file
into memory and the face's tables take time to read at start-up; from the cut (~350 KB a weight) all of
it stays small. Any other character (what the user types, names, imported data) is drawn from the full
face, which the app names right after this one, so it looks the same.

The cut keeps the outlines, metrics and layout features as they are and is named "Rororoz UI SC", so it
never stands in for the full family. Characters: printable ASCII, the accented letters of Latin-1
(U+00C0-U+00FF), common CJK punctuation and full-width forms, every other character in the sources under --sources, and every character of the translations
under --translations (their .ts files: English punctuation such as ’ … – would otherwise fall back to the
full face). The fonts are written again only when that set, the full faces or this script change.

The Latin-1 letters make fontconfig count the cut as covering English; without them Qt takes the face for
one without Latin and opens a second font engine for every size and weight that draws both Latin (digits,
"25:00") and Chinese text: twenty engines at start-up instead of twelve, each with its own fontconfig
match (several milliseconds of the first page's start). Names with accents then come from the cut too.

usage: make-ui-font.py --fonts DIR --sources DIR --translations DIR --out DIR --stamp FILE --licence FILE
  --fonts: the folder of the bundled full faces (NotoSansCJKsc-Regular.otf and -Bold.otf), the asset
  generator's own copies, so the cut is made from exactly the face the app falls back to.
  --licence: the faces' notice and the SIL Open Font License, copied beside the cut as OFL.txt (the
  licence asks for its text with every copy of a Modified Version).
"""

import argparse
import hashlib
import html
import pathlib
import shutil

FAMILY = "Rororoz UI SC"
EXTRA = "，。、：；！？“”‘’（）【】《》〈〉「」『』…—–·～％＋－×÷０１２３４５６７８９"


def characters(sources, translations):
    chars = set(range(0x20, 0x7F))
    chars.update(range(0xC0, 0x100))
    chars.update(ord(c) for c in EXTRA)
    for path in sorted(sources.rglob("*")):
        if path.suffix in (".cpp", ".h") and path.is_file():
            chars.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    for path in sorted(translations.rglob("*.ts")):
        chars.update(ord(c) for c in html.unescape(path.read_text(encoding="utf-8")) if ord(c) > 0x7E)
    return chars


def cut(face_path, chars, out_path, bold):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    font = TTFont(str(face_path))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = False
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)
    style = "Bold" if bold else "Regular"
    postscript = FAMILY.replace(" ", "") + "-" + style
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = FAMILY + (" Bold" if bold else "")
        elif record.nameID in (3, 6):
            record.string = postscript
    if "CFF " in font:
        font["CFF "].cff.fontNames = [postscript]
    tmp = out_path.with_suffix(".tmp")
    font.save(str(tmp))
    tmp.replace(out_path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fonts", required=True, type=pathlib.Path)
    parser.add_argument("--sources", required=True, type=pathlib.Path)
    parser.add_argument("--translations", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--stamp", required=True, type=pathlib.Path)
    parser.add_argument("--licence", required=True, type=pathlib.Path)
    args = parser.parse_args()

    chars = characters(args.sources, args.translations)
    faces = {False: args.fonts / "NotoSansCJKsc-Regular.otf", True: args.fonts / "NotoSansCJKsc-Bold.otf"}
    key = hashlib.sha256(pathlib.Path(__file__).read_bytes())
    for face in faces.values():
        key.update(face.read_bytes())
    key.update("".join(map(chr, sorted(chars))).encode("utf-8", "surrogatepass"))
    key = key.hexdigest()
    args.out.mkdir(parents=True, exist_ok=True)
    outputs = {False: args.out / "RororozUI-Regular.otf", True: args.out / "RororozUI-Bold.otf"}
    key_file = args.out / ".inputs"
    if not (key_file.exists() and key_file.read_text() == key and all(p.exists() for p in outputs.values())):
        for bold, face in faces.items():
            cut(face, chars, outputs[bold], bold)
        key_file.write_text(key)
    shutil.copyfile(args.licence, args.out / "OFL.txt")
    args.stamp.touch()


if __name__ == "__main__":
    main()
