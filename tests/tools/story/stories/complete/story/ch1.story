# Chapter 1 of the test story: every element table, every marker, four languages.
# Cut numbers follow the order of the "*" lines; labels name the cuts jumps go to.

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
model name=mori pose=casual visible=true posX=-300 posY=0 posZ=0 scale=1 ang=0 fintime=0.5 idle=idle mtn=wave mtnLoop=once face=smile head=nor eye=nor symName=ParamCheek symValue=0.5 breath=nor ear=nor tail=nor hair=nor opaValue=1
bgpart isEnable=true image=bg_clouds isDirectRight=true velo=12.5
bgshade isEnable=true image=bg_haze startAlpha=0 endAlpha=0.6 fintime=1

* l2dname=ruri l2dvoice=ruri_001
name: 琉璃 | 琉璃 | Ruri | 瑠璃
zhs: 你好。
zht: 你好。
en: Hello there.
jp: こんにちは。
model name=ruri pose=uniform visible=true posX=300 scale=1.1 fintime=0.5 face=happy opaValue=1
fgshade isEnable=true image=vignette color=0.2 startAlpha=0 endAlpha=0.5 fintime=0.8
fgmove isEnable=true image=bird startPosX=-900 startPosY=300 endPosX=900 endPosY=350 fintime=4 isFadeIn=true
se isEnable=true clip=door loopEn=false

*
pass 1.5
viewshade isEnable=true image=flash startAlpha=1 endAlpha=0 fintime=0.3
shake isEnable=true durationSet=0.5 amplitudeSet=0.3 decFactor=0.9

*
name: 森 | 森 | Mori | 森
all: ……
sdobj isEnable=true image=sweat startPosX=-250 startPosY=200 endPosX=-250 endPosY=260 fintime=0.4 isFadeIn=true
anime isEnable=true gifPath=image/EffAnime/sparkle startPosX=0 startPosY=0 endPosX=10 endPosY=10 fintime=1 frameInteval=3
se2 isEnable=true clip=wind loopEn=true

*
pass 2 clear
camera isEnable=true posX=1 posY=0.5 size=6 fintime=1.5
particle isEnable=true particleType=rain
