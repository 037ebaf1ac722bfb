// The records of the resource image database: background-class pictures (RsBGInfo) and CG
// pages (RsCGInfo), each an encoded PNG or JPEG file kept whole in `value`.
#pragma once

#include <string>

#include "game/data/record_columns.h"

namespace koma::game {

#define KOMA_PICTURE_RECORD(Type)                 \
  struct Type {                                   \
    static constexpr const char* kTable = #Type;  \
    bool operator==(const Type&) const = default; \
    int id = 0;                                   \
    std::string name;                             \
    int w = 0, h = 0;                             \
    Blob value;                                   \
    template <class V>                            \
    void Columns(V&& v) {                         \
      v("id", id);                                \
      v("name", name);                            \
      v("w", w);                                  \
      v("h", h);                                  \
      v("value", value);                          \
    }                                             \
  };
KOMA_PICTURE_RECORD(RsBGInfo)
KOMA_PICTURE_RECORD(RsCGInfo)
#undef KOMA_PICTURE_RECORD

}  // namespace koma::game
