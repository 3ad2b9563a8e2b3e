#pragma once
// The image table: 256 numbered slots (0 to 255), each empty or holding one
// picture, and the img* host functions that load, draw on, transform and
// save them by number. Drawing uses the process-wide drawing brush, pen and
// font, which the img* setters change and every drawing operation copies
// into the picture's canvas first.
//
// An index outside 0 to 255 is an empty slot. Everything here works on
// images without a display; only drawing text starts the GUI (for fonts).
#include <cstdint>
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

class TBrush;
class TFont;
class TPen;
class TPicture;

// Positions 142 to 162 of the registration table.
HostFunctionFamily imageFunctions();

// Creates the drawing brush, pen and font with their defaults (each
// compilation does, when it registers the host functions). They are plain
// values: creating them does not start the GUI.
void createDrawingObjects();
// Frees the drawing objects, then every picture of the table (after a run).
void freeDrawingObjectsAndImages();
// Frees every picture of the table.
void freeAllImages();

// The picture in a slot, or null.
TPicture* imageAt(int32_t idx);
// The drawing objects, made when missing.
TBrush* drawingBrush();
TPen* drawingPen();
TFont* drawingFont();

// The host functions (plain C++, as registered).
void imgCreate(int32_t idx);
void imgCreateBlank(int32_t idx, int32_t Wid, int32_t Hei);
void imgFree(int32_t idx);
void imgResize(int32_t idx, int32_t w, int32_t h);
void imgLoadFromFile(int32_t idx, const std::string& fname);
void imgSaveToFile(int32_t idx, const std::string& fname);
void imgFlip24(int32_t idx, bool Horiz, bool Vert);
void imgFlip32(int32_t idx, bool Horiz, bool Vert);
void imgRotate32(int32_t idx);
void imgResize32(int32_t idx, int32_t typ, int32_t w, int32_t h);
void imgInvert32(int32_t idx);
int32_t imgGetFree();
void imgGetSize(int32_t idx, int32_t& Wid, int32_t& Hei);
void imgSetBrushColor(int32_t clr);
void imgSetPenColor(int32_t clr);
void imgSetFont(const std::string& fname, int32_t fontsize, int32_t fontColor);
void imgFontStyle(bool Bold, bool Italic, bool Underline);
void imgDrawLine(int32_t idx, int32_t x, int32_t y, int32_t x2, int32_t y2);
void imgDrawText(int32_t idx, int32_t x, int32_t y, const std::string& txt);
void imgDrawImage(int32_t DestIdx, int32_t SourceIDX, int32_t x, int32_t y);
void imgDuplicateImage(int32_t DestIdx, int32_t SourceIDX);

}  // namespace pasrun
