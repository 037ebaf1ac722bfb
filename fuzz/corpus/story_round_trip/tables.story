* opening
scene 1 Dawn bg_dawn
bg image=bg_dawn isFadeIn=true
bgm isEnable=true clip=theme loopEn=true isFadeIn=true

* l2dname=mori l2dvoice=mori_001
name: 森 | 森 | Mori | 森
zhs: 早上好。
zht: 早安。
en: Good morning.
  | The sun is up.
jp: おはよう。
model name=mori pose=casual visible=true posX=-300 scale=1 fintime=0.5 face=smile opaValue=1

*
pass 1.5 clear
shake isEnable=true durationSet=0.5 amplitudeSet=0.3 decFactor=0.9

* textNo=-1
all: "  (an aside)\t\u{7F}"
cg isEnable=true image=ev_0a isFadeIn=true
camera isEnable=true posX=-1.5e3 posY=inf size=7.5 fintime=0

*
name: 琉璃 | 琉璃 | Ruri | 瑠璃
text: 再来一次？ | 再來一次？ | Once more? | もう一度？
goto: finale

* finale id=9
end
bgm isEnable=false
CGNumInfo id=0 CGName=ev_0a CGIdx=0 CGSubIdx=a
