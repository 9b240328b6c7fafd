#pragma once
// The picture of an article: the file's path and a caption in BILD and BILDTEXT of the
// current record, edited in the entry dialog and shown in the preview; the file itself
// is never copied or changed.
namespace veq {

// The picture dialogs over the current record of the current work area (the article,
// which its dialog holds locked); nothing for a table without BILD.
bool bilddateia();

}  // namespace veq
