#!/bin/bash
# The yardstick for the size of printed PDF files: gLabels 3.4.1 prints the labels of bench/merge_print
# (an A4 sheet of 3 x 8 labels of 70 x 37 mm, the same address texts in Liberation Sans 11 and 7 pt)
# from a CSV file with glabels-3-batch. Prints the bytes of its PDF for each record count given
# (default 1000 and 10000). With "barcodes" as the first argument, each label holds an EAN-13 and a QR
# code instead, as in bench/merge_print's barcode labels.
#   bench/glabels_peer.sh [barcodes] [RECORDS ...]
# gLabels is installed here, for this comparison only (it is no dependency of the program).
set -euo pipefail

if ! command -v glabels-3-batch >/dev/null; then
    apt-get install -y --no-install-recommends glabels >/dev/null
fi

kind=text
# gLabels reads each object's matrix from its a0 … a5 attributes; without them the matrix is all zeros and
# the labels print empty.
affine='a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"'
if [ "${1:-}" = barcodes ]; then
    kind=barcodes
    shift
fi
[ $# -gt 0 ] || set -- 1000 10000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

template='<Template brand="Bench" part="3x8" size="A4" description="70 x 37 mm">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="37mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Layout nx="3" ny="8" x0="0mm" y0="0.5mm" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>'

if [ $kind = text ]; then
    objects='<Object-text x="4mm" y="4mm" w="62mm" h="22mm" justify="Left" valign="Top" auto_shrink="False" $affine>
      <Span font_family="Liberation Sans" font_size="11" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="Name"/><NL/><Field name="Ort"/><NL/>Nr. <Field name="Nr"/></Span>
    </Object-text>
    <Object-text x="4mm" y="28mm" w="62mm" h="6mm" justify="Left" valign="Top" auto_shrink="False" $affine>
      <Span font_family="Liberation Sans" font_size="7" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1">Abs.: Muster GmbH, Postfach 12, 70173 Stuttgart</Span>
    </Object-text>'
else
    objects='<Object-barcode x="4mm" y="4mm" w="37.29mm" h="25.9mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" field="EAN" $affine/>
    <Object-barcode x="45mm" y="4mm" w="21mm" h="21mm" backend="libqrencode" style="IEC18004" text="False" checksum="True" color="0x000000ff" field="QR" $affine/>'
fi
objects=${objects//'$affine'/$affine}

for records in "$@"; do
    csv="$work/adressen_$records.csv"
    python3 - "$csv" "$records" "$kind" <<'PY'
import sys
path, n, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def ean13(i):
    digits = "400%09d" % i
    s = sum(int(d) * (3 if k % 2 else 1) for k, d in enumerate(digits))
    return digits + str((10 - s % 10) % 10)
with open(path, "w", encoding="utf-8", newline="") as f:
    if kind == "text":
        f.write("Name;Vorname;Strasse;PLZ;Ort;Nr\r\n")
        for i in range(n):
            f.write('M\u00fcller-%06d;"Eva, %d";Hauptstra\u00dfe %d;%d;K\u00f6ln-S\u00fcd %d;%05d\r\n'
                    % (i, i % 997, i % 997, 50000 + i % 9999, i % 13, i + 1))
    else:
        f.write("EAN;QR\r\n")
        for i in range(n):
            f.write("%s;TAGORA-%04d-ARTIKEL-PRUEFUNG\r\n" % (ean13(i), i))
PY
    cat > "$work/etiketten.glabels" <<XML
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  $template
  <Objects id="0" rotate="False">
    $objects
  </Objects>
  <Merge type="Text/Semicolon/Line1Keys" src="$csv"/>
</Glabels-document>
XML
    pdf="$work/glabels_$records.pdf"
    start=$(date +%s.%N)
    glabels-3-batch -o "$pdf" "$work/etiketten.glabels" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    end=$(date +%s.%N)
    [ -n "${GLABELS_SAVE:-}" ] && cp "$pdf" "${GLABELS_SAVE}_$records.pdf"
    # A first page without the sender line means gLabels printed no labels: no figure then.
    if [ $kind = text ] && ! pdftotext -l 1 "$pdf" - | grep -q "Stuttgart"; then
        echo "gLabels wrote no labels into $pdf: no yardstick for $records records" >&2
        exit 1
    fi
    if [ $kind = barcodes ] && command -v zbarimg >/dev/null; then
        pdftoppm -r 200 -f 1 -l 1 -png "$pdf" "$work/seite"
        if ! zbarimg -q "$work"/seite*.png 2>/dev/null | grep -q "^EAN-13:"; then
            echo "gLabels wrote no readable barcodes into $pdf: no yardstick for $records records" >&2
            exit 1
        fi
    fi
    printf '%s %s records: %d bytes, %.1f s\n' "$kind" "$records" "$(stat -c %s "$pdf")" "$(echo "$end - $start" | bc)"
done
