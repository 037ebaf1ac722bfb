# The Japanese texts of first.story: one "*" line for each of its cuts, in order, with the
# text and name lines of that cut in Japanese. Cuts without text have nothing after them.
* opening

*
name: 森
text: あら、来たのね。あなたの新しいゲームへようこそ。

*
name: 森
text: ここに見えるものは、すべてこのフォルダーのファイルから来ているの。
  | story/first.story の一行を変えて、ビルドして、もう一度遊んでみて。

*
text: 彼女は一枚の絵を掲げる。

*
name: 森
text: 今のところ、物語はこれで全部。続きはあなたが書くのよ。

*
