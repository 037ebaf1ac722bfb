# The story of this game: one scene. Each "*" line starts a cut; the lines after it say what
# the cut shows. The texts here are English and stand for every language until a parallel
# file (first.jp.story beside this one) gives that language its own. docs/making-a-game.md
# walks through every line; docs/story-format.md is the whole format.
* opening
scene 1 Evening bg_room
bg image=bg_room isFadeIn=true
bgm isEnable=true clip=title loopEn=true isFadeIn=true

* l2dname=mori
name: Mori
text: Oh, you're here. Welcome to your new game.
model name=mori posX=0 face=smile

* l2dname=mori
name: Mori
text: Everything you see comes from the files in its folder.
  | Change a line of story/first.story, build, and play again.

*
text: She holds up a picture.
cg isEnable=true image=ev_0a isFadeIn=true

* l2dname=mori
name: Mori
text: That is the whole story for now. The rest is yours to write.
cg isEnable=false image=ev_0a isFadeIn=true
model name=mori eye=close

*
end
bgm isEnable=false
