# Scene 4: the next morning. The steps are swept, and the errand takes mori and ruri down to
# the harbour, where the baker warns them of the storm the red dawn promised.

* harbour
scene 4 Harbour title_4
bg image=bg_shrine_morning isFadeIn=true
bgm isEnable=true clip=bgm_home loopEn=true isFadeIn=true
camera isEnable=false posX=0 posY=0 size=7.5 fintime=0

# The last evening's vignette fades while the board is up; the stage is set after it.
*
pass 2 clear
fgshade isEnable=true image=vignette color=0.2 startAlpha=0.8 endAlpha=0 fintime=1
bgpart isEnable=true image=part_clouds isDirectRight=false velo=0.1
se isEnable=true clip=se_wind loopEn=true
model name=mori pose=casual visible=true posX=-320 posY=0 scale=1 idle=idle face=smile head=nor eye=nor breath=nor ear=nor tail=nor hair=wind opaValue=1

*
text: Morning. The steps are swept, all two hundred and twelve, and the town below is long awake.
model name=ruri pose=casual visible=true posX=320 posY=0 scale=1 idle=idle2 face=laugh head=nor eye=nor breath=fast ear=perk tail=wag hair=wind opaValue=1

* l2dname=ruri l2dvoice=ruri_029
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Done! And I only knocked the broom over the wall once.
model name=ruri mtn=jump mtnLoop=idle face=laugh eye=close

* l2dname=mori l2dvoice=mori_030
name: 森 | 森 | Mori | モリ
text: Twice. The second time, it took a pigeon with it.
model name=mori mtn=shake mtnLoop=idle face=nor eye=half head=tilt

* l2dname=ruri l2dvoice=ruri_030
name: 琉璃 | 琉璃 | Ruri | ルリ
text: The pigeon was fine. It was very rude about it, but fine.
model name=ruri face=smile eye=wink head=tilt breath=nor

*
text: The harbour smells of salt and tar. Gulls squabble over the roofs of the fish market.
bg image=bg_harbour isFadeIn=true
camera isEnable=true posX=0 posY=0.4 size=7 fintime=2
se2 isEnable=true clip=se_splash loopEn=false

* l2dname=mori l2dvoice=mori_031
name: 森 | 森 | Mori | モリ
text: Lamp oil, a new wick for the gate lantern, and the baker's basket back to him.
  | That is all.
model name=mori mtn=think mtnLoop=idle face=nor eye=right head=side

* l2dname=ruri l2dvoice=ruri_031
name: 琉璃 | 琉璃 | Ruri | ルリ
text: And a look at the boats. That's part of the errand too.
model name=ruri mtn=wave mtnLoop=idle face=smile head=nor eye=nor

* l2dname=mori l2dvoice=mori_032
name: 森 | 森 | Mori | モリ
text: It is not. ...But we can walk along the pier on the way.
model name=mori face=smile eye=close head=nor tail=wag

*
text: The old pier reaches far out into the bay. The water is so still it holds the whole sky.
cg isEnable=true image=ev_1b isFadeIn=true
bgm isEnable=true clip=bgm_dusk loopEn=true isFadeIn=true

* l2dname=ruri l2dvoice=ruri_032
name: 琉璃 | 琉璃 | Ruri | ルリ
text: It's like walking on the sky. Hold my hand, Mori, or I might fall upwards.

* l2dname=mori l2dvoice=mori_033
name: 森 | 森 | Mori | モリ
text: That is not how falling works.
  | ...Here.

*
pass 1.5 clear
cg isEnable=false image=ev_1b isFadeIn=true
camera isEnable=true posX=0 posY=0 size=7.5 fintime=1.5
bgm isEnable=true clip=bgm_home loopEn=true isFadeIn=true
model name=mori posX=-380 fintime=1 face=nor eye=nor tail=nor

*
name: 老面包师 | 麵包店老爺爺 | The baker | パン屋さん
text: Ah, the girls from the shrine! Tell me, did the fox like his bun?
se2 isEnable=true clip=se_door loopEn=false
model name=ruri posX=380 fintime=1 face=nor ear=nor tail=nor

* l2dname=mori l2dvoice=mori_034
name: 森 | 森 | Mori | モリ
text: ...The fox said it was very good. Thank you.
model name=mori mtn=bow mtnLoop=idle face=blush head=down eye=half ear=down

*
name: 老面包师 | 麵包店老爺爺 | The baker | パン屋さん
text: Then ask him to keep his lantern bright tonight. My boy's boat is out past the point,
  | and the sky was red at dawn.
model name=mori head=nor eye=wide ear=perk face=surprise

* l2dname=ruri l2dvoice=ruri_033
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Red sky at morning... That means a storm, doesn't it?
model name=ruri mtn=think mtnLoop=idle face=nor head=side eye=right ear=down

* l2dname=mori l2dvoice=mori_035
name: 森 | 森 | Mori | モリ
text: It does. The gate lantern is the first light the boats see from the sea.
model name=mori face=nor eye=nor head=up ear=nor

* l2dname=ruri l2dvoice=ruri_034
name: 琉璃 | 琉璃 | Ruri | ルリ
text: Then we buy the best wick in town. The thickest, the longest, the most stubborn one.
model name=ruri mtn=nod mtnLoop=idle face=angry head=nor eye=nor ear=perk tail=wag

*
text: The chandler sells them a wick of braided hemp, soaked in oil, that he swears would burn under water.
sdobj isEnable=true image=lantern startPosX=0 startPosY=260 endPosX=0 endPosY=230 fintime=2 isFadeIn=true

* l2dname=mori l2dvoice=mori_036
name: 森 | 森 | Mori | モリ
text: He says that about every wick he sells.
model name=mori face=smile eye=half head=tilt

* l2dname=ruri l2dvoice=ruri_035
name: 琉璃 | 琉璃 | Ruri | ルリ
text: This time it's true. I can tell. My whiskers can tell.
model name=ruri face=laugh eye=wink mtn=idle2 mtnLoop=idle

*
text: By noon the wind has turned. A grey wall of cloud rises out of the sea.
sdobj isEnable=false image=lantern startPosX=0 startPosY=230 endPosX=0 endPosY=230 fintime=1 isFadeIn=true
bgshade isEnable=true image=shade_night startAlpha=0 endAlpha=0.45 fintime=3
bgpart isEnable=true image=part_clouds isDirectRight=false velo=0.6
se isEnable=true clip=se_wind loopEn=true
model name=mori hair=wind ear=perk head=up face=nor eye=nor

* l2dname=mori l2dvoice=mori_037
name: 森 | 森 | Mori | モリ
text: We should go back up. Now, Ruri.
model name=ruri hair=wind tail=down face=surprise eye=wide

*
pass 1.5 clear
model name=ruri visible=false
bgpart isEnable=false image=part_clouds isDirectRight=false velo=0

*
pass 1 clear
model name=mori visible=false
bgshade isEnable=false image=shade_night startAlpha=0.45 endAlpha=0 fintime=1
bgm isEnable=false clip=bgm_home loopEn=true isFadeIn=false
se isEnable=false clip=se_wind loopEn=false
