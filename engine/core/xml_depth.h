// The nesting depth of an XML tree, measured without recursion: readers of the game folder's
// XML files walk their trees recursively, so a file nested deeper than a reader allows is
// refused before it is walked (an untrusted file of 10,000 nested elements would otherwise
// overflow the stack).
#pragma once

#include <pugixml.hpp>

namespace koma::engine {

// The first element nested more than `maxDepth` elements deep below `root` (the root's own
// children are at depth 1); an empty node when there is none.
inline pugi::xml_node FirstElementDeeperThan(const pugi::xml_node& root, int maxDepth) {
  int depth = 0;
  pugi::xml_node node = root.first_child();
  while (node && node != root) {
    if (node.type() == pugi::node_element) {
      ++depth;
      if (depth > maxDepth) return node;
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      --depth;
    }
    // Up until a next sibling exists, leaving every element passed on the way.
    while (!node.next_sibling() && node.parent() != root) {
      node = node.parent();
      if (node.type() == pugi::node_element) --depth;
    }
    node = node.next_sibling();
  }
  return {};
}

}  // namespace koma::engine
