// The help pages' loader (LoadHelpPage) and the page state that the help screen shows.
#include <string>

#include "Paths.h"
#include "TextFile.h"
#include "uColourKeys.h"
#include "uConfig.h"
#include "uMain.h"
#include "uMenu.h"

std::uint8_t HelpPageNo = 0;
bool HelpPageLoaded = false;
double HelpTurnDelay = 0;
THelpPage HelpPage;

void LoadHelpPage(std::int32_t n) {
  for (auto& line : HelpPage.Lines) line.Assign(" ");
  HelpPageLoaded = true;

  // The language name comes from the configuration file: it must be one path component.
  const std::string name = GameConfig.Language().Str() + "_h" + std::to_string(n) + ".dat";
  rt::CheckPathComponent(name);
  rt::TextReader file(rt::ProgramPath("Lang\\" + name));
  file.SkipLine();
  HelpPage.Title.Assign(file.ReadLine(decltype(HelpPage.Title)::Capacity));
  file.SkipLine();
  HelpPage.Subtitle.Assign(file.ReadLine(decltype(HelpPage.Subtitle)::Capacity));
  file.SkipLine();
  for (auto& line : HelpPage.Lines) line.Assign(file.ReadLine(rt::ShortString<55>::Capacity));

  mf->TextureFactory->DeleteTexture(mf->Globals->GetTexture("help_tex"));
  mf->TextureFactory->LoadTexture(rt::ProgramPath("Graphics\\Help\\" + std::to_string(n) + ".bmp"), "help_tex", -1,
                                  -1, ColourKeyNone, -1);
}
