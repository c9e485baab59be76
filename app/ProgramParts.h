// What the program knows before it reads its first layout file: every field kind, the page helpers and
// the layout services. Start-up calls it once; so does a test that runs the program's own start.
#pragma once

void RegisterProgramParts();
