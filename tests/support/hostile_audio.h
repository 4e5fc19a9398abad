#pragma once

#include <QByteArray>

// Files built to cost a reader time or memory, each from a sound file an
// encoder wrote.

// The FLAC file with `count` empty PADDING blocks after its own metadata.
QByteArray withPaddingBlocks(const QByteArray& flac, int count);

// The Ogg file with empty pages (no segments, no granule) before each of
// its pages past the headers, so that it holds about `pages` pages in all.
QByteArray withEmptyPages(const QByteArray& ogg, int pages);
