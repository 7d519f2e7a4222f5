#pragma once
// What every menu screen shares: one menu frame draws the menu scene (glow pass, main pass,
// extra pass), a 2D batch of quads and a text batch over it, presents the frame, then runs
// its timed updates (menu-light pulse, highlight decay, animations) and its hit tests against
// the mouse state read at the start of the frame.
//
// Positions and hit boxes are layout units: pixels of the 1024 x 768 design size (uLayout.h)
// from the top-left corner, compared unscaled with the pointer position as the input engine reports it.
// A click is a frame in which the pointer is inside a box and the first button is held; the
// button's state counts, not its change, so a held button acts again in every frame.
//
// The screens change screens with ChangeScreen: click sound, the next ScreenState, then a
// blocking fade. The hit tests that follow in the same frame run on the same mouse state;
// the boxes of one screen do not overlap, so they find nothing more.
#include <cstdint>
#include <string>

#include "TVTypes.h"

// Red intensity of the light "menulight", about 0.01 .. 0.99, pulsed by the screens that run
// UpdateMenuLightPulse; MenuLightDir is 0 while it rises and 1 while it falls.
extern double MenuLightPulse;
extern std::uint8_t MenuLightDir;
// Highlight of the standard back button, 0 .. 0.7; one value shared by every screen that has
// that button.
extern double BackHighlight;
// The three values as at program start.
void ResetMenuFrameState();

// Hover values that the highlight of a button jumps to while the pointer is on it.
constexpr double kBackHover = 0.7;
// Highlights fall by this much per millisecond of frame time unless a screen says otherwise.
constexpr double kHighlightDecay = 0.001;

// An inclusive range of MouseX and one of MouseY: x1 <= MouseX <= x2 and y1 <= MouseY <= y2.
struct THitBox {
  std::int32_t x1, x2, y1, y2;
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The standard back button's box.
constexpr THitBox kBackButtonBox{735, 830, 658, 694};

// Where a screen runs its extra (shadow) pass when GameConfig.ShadowsOn is 1.
enum class TExtraPass {
  InsideGlow,  // inside the glow pass, before the surface ends
  BeforeGlow,  // between the main RenderScene and DrawGlow
  AfterGlow,   // after DrawGlow
};

// Milliseconds of the last frame, fetched from the engine at each call.
double MenuFrameTime();
// Reads the mouse into MouseX, MouseY, MouseBtn1 .. MouseBtn4 and MouseWheel.
void ReadMouseState();
// The glow pass (the scene into the glow surface, then the glow update) and the main pass
// (cleared frame with `clearFlag`, the scene, the glow), with the extra pass where given.
void RenderMenuScene(TExtraPass extra, TVFlag clearFlag = 0);
// Turns the background model about y by rate x dt and, with `stars`, the star sphere about x
// by 0.001 x dt.
void SpinMenuBackdrop(double rate, bool stars = true);

// Packed colour from components 0..1.
TVColour MenuColour(double r, double g, double b, double a);
// The quad of the whole texture under `key` over (x1, y1)-(x2, y2); corner colours top-left,
// top-right, bottom-right, bottom-left.
void DrawMenuQuad(const std::string& key, double x1, double y1, double x2, double y2, TVColour c1, TVColour c2,
                  TVColour c3, TVColour c4);
void DrawMenuQuad(const std::string& key, double x1, double y1, double x2, double y2, TVColour colour);
// An 8-bit text in the font under `font` with its top-left corner at (x, y).
void DrawMenuText(const std::string& text, double x, double y, TVColour colour, const std::string& font);
// The left edge of a text of font size `size` centred about c: c - (MeasureText div 2).
std::int32_t CentredX(std::int32_t c, std::int32_t size, const std::string& text);
// The whole-screen picture "t" in white, drawn first in the 2D batch of the screens that have
// it, only when GameConfig.Width is not 1024.
void DrawScreenBackdrop();

// True while the pointer is inside the box.
bool IsHovered(const THitBox& box);
// True in a frame in which the pointer is inside the box and the first button is held.
bool IsClicked(const THitBox& box);

// The timed update of the menu light: the pulse rises by 0.0025 x dt and falls by 0.001 x dt
// between 0.01 and 0.99; the light "menulight" gets the colour (pulse, 0, 0). The pilot
// screens pulse their own pair of values through the same rule.
void UpdateMenuLightPulse();
void UpdateLightPulse(double& pulse, std::uint8_t& direction);
// The decay of one highlight value: above 0 it falls by rate x dt, and never below 0.
void DecayHighlight(double& h, double rate = kHighlightDecay);

// The standard back button: the quad "p128x64" at (720, 646)-(848, 710) and its label,
// language text 4 in "Font22" about c (c - width div 3) at y 666, lit by BackHighlight.
void DrawBackButtonQuad();
void DrawBackButtonLabel(std::int32_t c = 780);
// The colour of a back-button label of highlight h: (1, 0.2 + h, 0.2 + h, 0.5 + h / 2).
TVColour BackLabelColour(double h);
// The hover of the standard back button (BackHighlight := 0.7); true when it is clicked.
bool BackButtonHitTest();

// The change of screen: sound `sound` (SoundItem), ScreenState := `state` (Screen), a blocking
// fade of `ms`.
void ChangeScreen(std::uint8_t sound, std::uint8_t state, float ms);
// The pointer light of the high-score and version screens: "menulight" moves 100 above the
// scene point under the pointer; without a hit it stays where it is.
void MovePointerLight();
