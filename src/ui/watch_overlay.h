#pragma once
// What the game-over screen's "watch the last seconds" draws over the picture:
// the progress while the game runs ahead unseen (as it does to continue a
// journaled run), and the banner over the replay. Both leave the drawing state
// as they found it.
void draw_watch_progress(double fraction, const char* caption);
void draw_watch_banner();
