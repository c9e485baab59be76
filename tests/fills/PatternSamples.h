// One pattern of each kind the fills draw, with its defaults, in the order of their type codes.
#pragma once

#include "fills/PatternBasic.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"

#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <vector>

// Fill takes solid colours from Colors, in turn.
inline void SetSampleColours(TPatternFill* Fill, std::initializer_list<ARGB> Colors)
{
    Fill->SetFillType(pftMultiColor);
    // The colours already in the fill go first, so that afterwards it holds just those of Colors,
    // in their order.
    while (Fill->ColorCount() > 0)
        Fill->DeleteColor(0);
    for (ARGB c : Colors)
        Fill->AddColor(c);
}

// A bitmap pattern showing the drapery of the default picture, from a file of its own.
inline std::unique_ptr<TPatternTexture> SampleTexturePattern()
{
    // Static, so the folder and its picture last until the test program ends. The picture is
    // written on the first call and reused by later ones.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromUtf8(DefaultTextureName));
    if (!QFile::exists(file))
        WriteDefaultTexturePicture(file);
    auto p = std::make_unique<TPatternTexture>();
    // Loading by full path shows this picture whatever the constructor found in the pattern
    // folder.
    p->Load(file);
    return p;
}

// Each call makes new patterns that the caller owns, so a test may change them freely. Failure
// messages of the print test give the index in this list: 10 is TPatternQuadrate. That test sets
// the patterns three in a row on a page image 2400 pixels high; these 15 fill five rows down to
// 2100, and a sixth row would end at 2500.
inline std::vector<std::unique_ptr<TPatternBasic>> EveryPatternKind()
{
    std::vector<std::unique_ptr<TPatternBasic>> patterns;
    patterns.push_back(std::make_unique<TPatternFlower>());
    patterns.push_back(std::make_unique<TPatternStar>());
    patterns.push_back(std::make_unique<TPatternCircles>());
    patterns.push_back(std::make_unique<TPatternRays>());
    patterns.push_back(std::make_unique<TPatternStripes>());
    patterns.push_back(std::make_unique<TPatternThreads>());
    patterns.push_back(std::make_unique<TPatternTiles>());
    patterns.push_back(std::make_unique<TPatternVichy>());
    patterns.push_back(std::make_unique<TPatternTartan>());
    patterns.push_back(std::make_unique<TPatternKonfetti>());
    patterns.push_back(std::make_unique<TPatternQuadrate>());
    patterns.push_back(std::make_unique<TPatternShapes>());
    patterns.push_back(std::make_unique<TPatternRauten>());
    patterns.push_back(std::make_unique<TPatternXmasStar>());
    // This kind needs a picture file to show, so it comes from the helper.
    patterns.push_back(SampleTexturePattern());
    return patterns;
}
