// The stars, gears and saw blades: each sets its depth and lets the engine's maker generate the
// outline and the text area (the square inscribed in the inner or root circle). The star symbols
// come from Stars.shapes.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"

namespace {

enum class TToothed { Star, Gear, SawBlade };

template <TToothed Kind, int Count, int DepthThousandths>
void BuildToothed(TGPExtPolygon* O)
{
    O->SetDellung(float(DepthThousandths / 1000.0));
    switch (Kind) {
    case TToothed::Star: O->MakeStar(Count, 0); break;
    case TToothed::Gear: O->MakeGear(Count, 0); break;
    case TToothed::SawBlade: O->MakeSawBlade(Count, 0); break;
    }
}

constexpr TToothed Star = TToothed::Star;
constexpr TToothed Gear = TToothed::Gear;
constexpr TToothed Saw = TToothed::SawBlade;

// The depths follow no single rule: a gear's teeth get shallower from 15 teeth on, a saw blade's
// from 15 on as well, but the 10-tooth blade is shallower than the 15-tooth one.
const bool GStarsRegistered = RegisterOutlineBuilders({
    {esfStern03, BuildToothed<Star, 3, 800>},      {esfStern04, BuildToothed<Star, 4, 700>},
    {esfStern05, BuildToothed<Star, 5, 700>},      {esfStern06, BuildToothed<Star, 6, 700>},
    {esfStern07, BuildToothed<Star, 7, 700>},      {esfStern08, BuildToothed<Star, 8, 700>},
    {esfStern10, BuildToothed<Star, 10, 700>},     {esfStern12, BuildToothed<Star, 12, 700>},
    {esfStern20, BuildToothed<Star, 20, 400>},     {esfStern30, BuildToothed<Star, 30, 400>},
    {esfStern40, BuildToothed<Star, 40, 400>},     {esfStern50, BuildToothed<Star, 50, 400>},
    {esfStern60, BuildToothed<Star, 60, 400>},     {esfZahnrad8, BuildToothed<Gear, 8, 500>},
    {esfZahnrad10, BuildToothed<Gear, 10, 500>},   {esfZahnrad12, BuildToothed<Gear, 12, 500>},
    {esfZahnrad15, BuildToothed<Gear, 15, 450>},   {esfZahnrad20, BuildToothed<Gear, 20, 400>},
    {esfZahnrad25, BuildToothed<Gear, 25, 350>},   {esfZahnrad30, BuildToothed<Gear, 30, 300>},
    {esfSaegeblatt10, BuildToothed<Saw, 10, 400>}, {esfSaegeblatt15, BuildToothed<Saw, 15, 475>},
    {esfSaegeblatt20, BuildToothed<Saw, 20, 450>}, {esfSaegeblatt25, BuildToothed<Saw, 25, 425>},
    {esfSaegeblatt30, BuildToothed<Saw, 30, 400>}, {esfSaegeblatt35, BuildToothed<Saw, 35, 375>},
    {esfSaegeblatt40, BuildToothed<Saw, 40, 350>},
});

} // namespace

bool StarBuildersRegistered() { return GStarsRegistered; }
