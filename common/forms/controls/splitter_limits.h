#pragma once

// Keeps the bar of a two-pane splitter within limits: the first pane at least `least`
// pixels and at most the splitter's extent less `reserve` pixels. The limits hold when the
// user lets go of the bar and whenever the splitter is resized. When the two cross (a narrow
// window) the lower limit wins, or the upper one where `upperWins` says so.
//
//   keepSplitterWithin(*body, twipsToPixels(2000), twipsToPixels(5000));

class QSplitter;

namespace qorv {

void keepSplitterWithin(QSplitter& splitter, int least, int reserve, bool upperWins = false);

// The first pane's size after the limits of keepSplitterWithin: `wanted` moved into
// [least, extent - reserve].
int splitterWithin(int wanted, int extent, int least, int reserve, bool upperWins = false);

}   // namespace qorv
